#pragma once

// A component that an animation controller's state names among its "hooks": the Animator calls
// it each time that state is entered (Animator.h says when in the frame). The Animator looks
// for one of the named registered type on its own object and adds one there when it has none,
// so content names a hook in the controller alone. A hook may change the animator (set
// parameters, play a state); what it starts takes effect from the next Advance.

#include <string>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class IAnimatorStateHook {
public:
    virtual ~IAnimatorStateHook() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) = 0;

protected:
    IAnimatorStateHook() = default;
    IAnimatorStateHook(const IAnimatorStateHook&) = default;
    IAnimatorStateHook& operator=(const IAnimatorStateHook&) = default;
};

}  // namespace engine
