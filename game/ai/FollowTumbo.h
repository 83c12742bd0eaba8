#pragma once

// FollowTumbo: the interrupt a robot starts when a level is chosen (LevelSelectedInterrupt on
// the guide). It hands the scene's lab player on as the state object, so the robot's next states
// can walk after it; without one it hands on nothing.

#include "engine/reflect/Reflect.h"
#include "game/ai/AIInterrupt.h"

namespace Pim::AI {

class FollowTumbo : public AIInterrupt {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(FollowTumbo);
};

}  // namespace Pim::AI
