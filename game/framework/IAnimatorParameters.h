#pragma once

// The named parameters of an animation controller, as SetAnimatorParameter drives them. The
// component that owns a controller implements this next to its engine base; SetAnimatorParameter
// finds it on its own object.

#include <string_view>

namespace Pim::Utils {

// The controller's parameter kinds, numbered as content stores them.
enum class AnimatorParameterType {
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,
};

class IAnimatorParameters {
public:
    virtual ~IAnimatorParameters() = default;

    virtual void SetFloat(std::string_view name, float value) = 0;
    virtual void SetInteger(std::string_view name, int value) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
};

}  // namespace Pim::Utils
