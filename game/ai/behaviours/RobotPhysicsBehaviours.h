#pragma once

// Behaviours that hand the robot between physics (its 3D rigid body) and its navigation agent.
//
//   TurnOffRobotPhysics  sets the robot back on the navigation mesh (the nearest point within
//                        10 m) along AnimateBackToFloor, turned about world up at random, then
//                        freezes the body (kinematic, no vertical motion, no tipping) and
//                        switches the agent on. With no mesh point near it warns "Couldn't find
//                        a position on the navmesh to put robot" and only hands it over.
//   TurnOnRobotPhysics   stops the agent where it is, switches it off, and frees the body.
//   WaitUntilStationary  ends at the first physics step in which the body moves at 0.01 m/s or
//                        less.

#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"
#include "game/framework/CurveAndDuration.h"

namespace Pim::AI {

class TurnOffRobotPhysics : public AIBehaviour {
public:
    CurveAndDuration AnimateBackToFloor;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(TurnOffRobotPhysics);
};

class TurnOnRobotPhysics : public AIBehaviour {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(TurnOnRobotPhysics);
};

class WaitUntilStationary : public AIBehaviour {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(WaitUntilStationary);
};

}  // namespace Pim::AI
