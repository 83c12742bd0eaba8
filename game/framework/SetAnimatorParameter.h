#pragma once

// SetAnimatorParameter: sets one parameter of the animation controller on its own object when a
// scene event fires, or when it is enabled.
//
// The value is text, read by the parameter's kind: a float ("1.5"), an integer ("-3"), a bool
// ("true" or "false" in any letter case), or a trigger (set, unless the value roughly equals
// "false", which resets it). Surrounding white space is ignored. Text that does not read as the
// kind is logged as a warning and sets nothing, as does a missing controller; any other kind
// does nothing.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/IAnimatorParameters.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SetAnimatorParameter : public engine::Component {
public:
    AnimatorParameterType ParameterType = AnimatorParameterType::Trigger;
    std::string Name;
    std::string Value;
    // Apply Name and Value each time the component is enabled.
    bool SetOnEnable = false;

    // Name and Value.
    void SetParameter();
    // Name with `value`.
    void SetParameter(std::string value);
    void SetParameter(std::string_view name, std::string_view value);

    static void Reflect(engine::TypeBuilder<SetAnimatorParameter>& type);

protected:
    void OnEnable() override;

private:
    // The controller on this object, found on first use.
    IAnimatorParameters* Controller();

    engine::Ref<engine::Component> anim;
};

}  // namespace Pim::Utils
