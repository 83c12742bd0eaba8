#pragma once
// The types the menu room's workshop names (the robot, the paint wheel, the bench, the 3D
// colliders and the pointer that reaches them, the floors characters walk, the faces of robot
// heads), the guide characters beside it (their behaviours, their companion bodies on 2D bodies)
// and the reward room's lever and hint sparkles, for tests that load the game's menu scene.

#include "engine/nav/NavTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ai/AITypes.h"
#include "game/ai/behaviours/BehaviourTypes.h"
#include "game/input/InputTypes.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/paint/PaintTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/robot/RobotTypes.h"
#include "game/workshop/WorkshopTypes.h"
#include "game/workshop/assembly/AssemblyTypes.h"

namespace Pim::Testing {

inline void RegisterWorkshopContentTypes(engine::TypeRegistry& types) {
    engine::physics3d::RegisterPhysics3DTypes(types);
    engine::physics3d::RegisterPhysics3DPointerTypes(types);
    engine::particles::RegisterParticleTypes(types);
    RegisterMechanicsTypes(types);
    Robots::RegisterRobotTypes(types);
    RegisterWorkshopTypes(types);
    RegisterPaintTypes(types);
    RegisterAssemblyTypes(types);
    engine::nav::RegisterNavTypes(types);
    RegisterPlayerTypes(types);
    engine::physics2d::RegisterPhysics2DTypes(types);
    Inputs::RegisterInputTypes(types);
    AI::RegisterAITypes(types);
    AI::RegisterBehaviourTypes(types);
}

}  // namespace Pim::Testing
