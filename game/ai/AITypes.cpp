/*
 * Enters the behaviour machine's classes and one enum into the type registry in a single call.
 */
#include "game/ai/AITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ai/AIBehaviour.h"
#include "game/ai/AIInputReceiver.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/AIMultiplier.h"
#include "game/ai/AIStateLog.h"
#include "game/ai/BuddyController.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/CollisionInterrupt.h"
#include "game/ai/FollowTumbo.h"
#include "game/ai/InputReceivedInterrupt.h"
#include "game/ai/SyncConditional.h"
#include "game/ai/SyncPoint.h"

namespace Pim::AI {

void RegisterAITypes(engine::TypeRegistry& types) {
    // The transition struct and the base classes are listed along with the concrete types built on
    // them. A new behaviour type of this group needs an entry here as well as its own PIM_REFLECT.
    types.Register<AIBehaviour::StateTransition, AIBehaviour, BaseBehaviour, AIMultiplier,
                   AIConditional, CharacterAI, AIInterrupt, PointerInterrupt, TalkInterrupt,
                   TransformInterrupt, LevelSelectedInterrupt, DisableRobotInterrupt,
                   EnableRobotInterrupt, FollowTumbo, SyncPoint, SyncConditional>();
    using Input = InputReceivedInterrupt::InputType;
    // The enum goes in ahead of InputReceivedInterrupt, the class that declares it. The texts are
    // the registered names of the values, so renaming one affects content that refers to it by
    // name.
    types.RegisterEnum<Input>(
        "Pim.AI.InputReceivedInterrupt.InputType",
        {{"Select", Input::Select}, {"Drag", Input::Drag}, {"Release", Input::Release}});
    types.Register<InputReceivedInterrupt, AIInputReceiver, BuddyController, AIStateLog,
                   AICollisionRelay, CollisionInterrupt, LabCollisionInterrupt>();
}

}  // namespace Pim::AI
