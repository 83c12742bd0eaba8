/*
 * Fills the single type registry by passing it to one register function per module: the engine's
 * modules first, then the game's, then the smoke components. Which types a module adds is decided
 * in that module, so nothing is listed by type here. The calls are explicit, and a new module
 * needs both its include and its call added.
 */
#include "app/TypeRegistration.h"

#include "app/smoke/SmokeComponents.h"
#include "engine/anim/AnimTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/ai/AITypes.h"
#include "game/ai/behaviours/BehaviourTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/data/DataTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/hud/HudTypes.h"
#include "game/input/InputTypes.h"
#include "game/levels/LevelsTypes.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/onboarding/OnboardingTypes.h"
#include "game/paint/PaintTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/robot/RobotTypes.h"
#include "game/users/UsersMenuTypes.h"
#include "game/users/UsersTypes.h"
#include "game/workshop/WorkshopTypes.h"
#include "game/workshop/assembly/AssemblyTypes.h"

namespace pim::app {

void RegisterAllTypes() {
    // Taken by reference, so each module below adds to the same registry and not to a copy.
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    engine::RegisterAnimTypes(types);
    engine::render::RegisterRenderTypes(types);
    engine::physics3d::RegisterPhysics3DTypes(types);
    // The pointer types share the physics3d namespace but have a register function of their own,
    // so the call above does not stand in for this one.
    engine::physics3d::RegisterPhysics3DPointerTypes(types);
    engine::nav::RegisterNavTypes(types);
    engine::particles::RegisterParticleTypes(types);
    engine::physics2d::RegisterPhysics2DTypes(types);
    engine::ui::RegisterUiTypes(types);
    engine::text::RegisterTextTypes(types);
    // From here on the namespaces vary (Pim::Utils, plain Pim, Nox::Data), so the includes are the
    // better guide to where a function lives.
    Pim::Utils::RegisterFrameworkTypes(types);
    Pim::Users::RegisterUsersTypes(types);
    Pim::UI::RegisterUsersMenuTypes(types);
    Pim::Levels::RegisterLevelsTypes(types);
    Pim::Inputs::RegisterInputTypes(types);
    Pim::Audio::RegisterAudioTypes(types);
    Pim::Robots::RegisterRobotTypes(types);
    Pim::RegisterWorkshopTypes(types);
    Pim::RegisterPaintTypes(types);
    Pim::RegisterAssemblyTypes(types);
    Pim::RegisterCameraTypes(types);
    Pim::RegisterMechanicsTypes(types);
    Pim::RegisterPlayerTypes(types);
    Pim::RegisterOnboardingTypes(types);
    Pim::Hud::RegisterHudTypes(types);
    Pim::AI::RegisterAITypes(types);
    Pim::AI::RegisterBehaviourTypes(types);
    Nox::Data::RegisterDataTypes(types);
    // No option is consulted: the smoke components are registered for normal play too.
    smoke::RegisterSmokeTypes(types);
}

}  // namespace pim::app
