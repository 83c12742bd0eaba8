/*
 * Hands the player character's component types to the type registry in a single call, which relies
 * on the complete class definitions from the headers above.
 */
#include "game/player/PlayerTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/player/CharacterCollision.h"
#include "game/player/CharacterCollisionEvent.h"
#include "game/player/CharacterSwitcher.h"
#include "game/player/CharacterTrails.h"
#include "game/player/FacialExpressions.h"
#include "game/player/LabPlayer.h"
#include "game/player/LaggedFollow.h"
#include "game/player/PlayerController.h"
#include "game/player/RobotAnimation.h"
#include "game/player/TriggerCharacterAnimation.h"
#include "game/player/TurnOnPlayer.h"

namespace Pim {

void RegisterPlayerTypes(engine::TypeRegistry& types) {
    // ThrottleSettings is nested in CharacterCollisionEvent and is listed as a type of its own,
    // just ahead of the class that contains it.
    types
        .Register<PlayerController, CharacterCollision, CharacterCollisionEvent::ThrottleSettings,
                  CharacterCollisionEvent, TriggerCharacterAnimation, LaggedFollow, RobotAnimation,
                  CharacterTrails, FacialExpressions, TurnOnPlayer, LabPlayer, CharacterSwitcher>();
}

}  // namespace Pim
