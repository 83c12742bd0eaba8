#pragma once

// ParameterAnimator: the engine's animation controller runner, offered to the game's small
// components through IAnimatorParameters, so SetAnimatorParameter (and anything else that only
// knows the interface) can drive it. Behaviour, warnings and content fields are the engine
// Animator's own; content names it "Pim.Utils.ParameterAnimator".

#include <string_view>

#include "engine/anim/Animator.h"
#include "game/framework/IAnimatorParameters.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class ParameterAnimator : public engine::Animator, public IAnimatorParameters {
public:
    // The id forms (and the readers) stay reachable beside the interface's overrides.
    using engine::Animator::ResetTrigger;
    using engine::Animator::SetBool;
    using engine::Animator::SetFloat;
    using engine::Animator::SetInteger;
    using engine::Animator::SetTrigger;

    void SetFloat(std::string_view name, float value) override;
    void SetInteger(std::string_view name, int value) override;
    void SetBool(std::string_view name, bool value) override;
    void SetTrigger(std::string_view name) override;
    void ResetTrigger(std::string_view name) override;

    static void Reflect(engine::TypeBuilder<ParameterAnimator>& type);
};

}  // namespace Pim::Utils
