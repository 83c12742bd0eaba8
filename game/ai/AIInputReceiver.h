#pragma once

// AIInputReceiver: turns a finger on a character into its InputReceivedInterrupts. It holds one
// touch at a time: a select while a touch is held is ignored, and drags and releases of another
// finger are ignored. InputRay is the camera's ray through the held finger; once the finger lifts
// its origin reads NaN, which is how a behaviour dragging the character (LiftRobotBehaviour)
// knows the touch has ended.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Ray.h"
#include "engine/reflect/Reflect.h"
#include "game/input/InputReceiver.h"

namespace Pim::AI {

class InputReceivedInterrupt;

class AIInputReceiver : public Inputs::InputReceiver {
public:
    using InputReceiver::Drag;
    using InputReceiver::Release;
    using InputReceiver::Select;

    void Select(int touchIndex, const engine::Ray& ray) override;
    void Drag(int touchIndex, const engine::Ray& ray) override;
    void Release(int touchIndex) override;

    const engine::Ray& InputRay() const { return inputRay; }
    // The finger held; -1 when none.
    int TouchIndex() const { return touchIndex; }
    // The ray whose origin says no touch is held.
    static engine::Ray ReleasedRay();
    static bool IsReleased(const engine::Ray& ray);

    PIM_REFLECTABLE(AIInputReceiver);

private:
    void InitializeInterrupts();

    std::vector<engine::Ref<InputReceivedInterrupt>> interrupts;
    bool collected = false;
    engine::Ray inputRay = ReleasedRay();
    int touchIndex = -1;
};

}  // namespace Pim::AI
