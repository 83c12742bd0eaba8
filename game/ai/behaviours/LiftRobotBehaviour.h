#pragma once

// LiftRobotBehaviour: lets a finger held on the robot drag it through a spring (normally the
// state after an input interrupt). A drag handle made from DragHandlePrefab, put beside the
// character, is joined to the character's body by the handle's spring joint; each physics step
// the handle goes LiftAboveGround above the point of GroundColliderLayers under the finger's ray
// (the ray's crossing of a ground collider's level, kept within its bounds, when the ray hits
// nothing). It ends in the first physics step after the finger lifts.
//
// The handle and its joint go whenever the behaviour stops: ended, cancelled, pre-empted by an
// interrupt, or its character disabled. A character without a body or a receiver ends at once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace engine::physics3d {
class Collider;
}

namespace Pim::AI {

class AIInputReceiver;

class LiftRobotBehaviour : public AIBehaviour {
public:
    // Catalogue name of the handle's template: an object with a SpringJoint (and a DragHandle
    // for its marker).
    std::string DragHandlePrefab;
    std::uint32_t GroundColliderLayers = 0;
    bool ShowDragHandle = false;
    // Metres.
    float LiftAboveGround = 1.5F;
    // Newtons per metre and newton-seconds per metre.
    float DragSpringStrength = 200.0F;
    float DragSpringDamping = 25.0F;

    engine::Routine AIRoutine() override;
    void CleanUp(bool isCancelled) override;
    // The handle while a lift goes on; empty otherwise.
    engine::GameObject* Handle() const { return handle.Get(); }

    PIM_REFLECTABLE(LiftRobotBehaviour);

private:
    void DropHandle();

    engine::Ref<AIInputReceiver> receiver;
    std::vector<engine::Ref<engine::physics3d::Collider>> groundColliders;
    bool groundCollected = false;
    engine::Ref<engine::GameObject> handle;
};

}  // namespace Pim::AI
