#pragma once
// The types the menu room's workshop names (the robot, the paint wheel, the bench, the 3D
// colliders and the pointer that reaches them), and the reward room's lever and hint sparkles, for
// tests that load the game's menu scene.

#include "engine/particles/ParticleTypes.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/paint/PaintTypes.h"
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
}

}  // namespace Pim::Testing
