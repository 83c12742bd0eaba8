#pragma once

// AIInterrupt: a behaviour that starts out of turn. Activating one (Activate, or a character's
// ActivateInterrupt) cancels the character's running behaviour and starts the interrupt at once;
// the interrupt's own transitions lead on, and it stays the character's CurrentInterrupt until
// the machine next resets. While current it cannot start again unless CanInterruptSelf is set.
// A disabled interrupt (Enabled false) cannot be activated.
//
// The routine of a plain interrupt waits one frame. AIStateObjectInterrupt<T> instead hands its
// target to its next state.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class AIInterrupt : public AIBehaviour {
public:
    // Designer-set; not the component's enabled flag.
    bool Enabled = true;
    bool CanInterruptSelf = false;

    // Asks this interrupt's character to start it; refused quietly when the character may not be
    // interrupted now.
    void Activate();

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(AIInterrupt);
};

// An interrupt that hands `target` on as the state object of its next state.
template <class T>
class AIStateObjectInterrupt : public AIInterrupt {
public:
    engine::Ref<T> target;

    // Stores the target (also when the activation is refused), then asks the character.
    void Activate(T* newTarget) {
        target = newTarget;
        AIInterrupt::Activate();
    }

    engine::Routine AIRoutine() override {
        if (T* value = target.Get()) {
            StateObject = StateValue(*value);
        } else {
            StateObject.Reset();
        }
        co_return;
    }
};

// A tap on the character (InvokePointerInterrupt).
class PointerInterrupt : public AIInterrupt {
public:
    PIM_REFLECTABLE(PointerInterrupt);
};

// Another character's Talk: the speaker's transform arrives as the target and goes on as the
// state object, so the listener's next state can turn to it.
class TalkInterrupt : public AIStateObjectInterrupt<engine::Transform> {
public:
    PIM_REFLECTABLE(TalkInterrupt);
};

// Scene events bound to Activate with a transform.
class TransformInterrupt : public AIStateObjectInterrupt<engine::Transform> {
public:
    // The event-callable form: content passes the transform's object.
    void ActivateWith(engine::Transform* newTarget) { Activate(newTarget); }
    PIM_REFLECTABLE(TransformInterrupt);
};

// Level selection: starts FollowTumbo on every other character that has one.
class LevelSelectedInterrupt : public AIInterrupt {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(LevelSelectedInterrupt);
};

// The robot's disable (a cutscene, the workshop): the agent off, the body kinematic; then ends.
class DisableRobotInterrupt : public AIInterrupt {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(DisableRobotInterrupt);
};

// The robot's enable: the agent on, the body kinematic, so the agent drives it again; then ends.
class EnableRobotInterrupt : public AIInterrupt {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(EnableRobotInterrupt);
};

}  // namespace Pim::AI
