/*
 * Turns text into a typed write on an animator parameter. The overloads of SetParameter all end in
 * the one taking a name and a value, which finds the controller, parses the text by ParameterType
 * and then either writes or logs a refusal. Parsing reports failure through an empty optional, so
 * a bad value never reaches the controller. The controller found is cached in a component
 * reference shared by later calls.
 */
#include "game/framework/SetAnimatorParameter.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/StringExtensions.h"

namespace Pim::Utils {

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <class T>
std::optional<T> Number(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars accepts a leading minus but not a plus, so "+3" has to lose its sign first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1.5" read as an int stops at the point and is refused
    // rather than cut to 1. A number out of range for T is refused too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> Boolean(std::string_view text) {
    const std::string lower = StringExtensions::TrimAndLower(text);
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// The reference holds a Component, so a cross-cast is needed to reach the interface. When nothing
// is found, an empty reference is stored and the next call searches again.
IAnimatorParameters* SetAnimatorParameter::Controller() {
    if (auto* known = dynamic_cast<IAnimatorParameters*>(anim.Get())) {
        return known;
    }
    auto* found = GetGameObject().GetComponent<IAnimatorParameters>();
    anim = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
    return found;
}

void SetAnimatorParameter::SetParameter() {
    SetParameter(Name, Value);
}

void SetAnimatorParameter::SetParameter(std::string value) {
    SetParameter(Name, value);
}

void SetAnimatorParameter::SetParameter(std::string_view name, std::string_view value) {
    IAnimatorParameters* controller = Controller();
    if (controller == nullptr) {
        engine::Log::Warning("SetAnimatorParameter: no animation controller on this object", this);
        return;
    }
    // Captures by reference, which is fine because it is only called before this method returns.
    const auto refuse = [&](const char* kind) {
        engine::Log::Warning("SetAnimatorParameter: \"" + std::string(value) + "\" is no " + kind +
                                 " for parameter " + std::string(name),
                             this);
    };
    switch (ParameterType) {
        case AnimatorParameterType::Float:
            if (const auto number = Number<float>(value)) {
                controller->SetFloat(name, *number);
            } else {
                refuse("float");
            }
            break;
        case AnimatorParameterType::Int:
            if (const auto number = Number<int>(value)) {
                controller->SetInteger(name, *number);
            } else {
                refuse("integer");
            }
            break;
        case AnimatorParameterType::Bool:
            if (const auto flag = Boolean(value)) {
                controller->SetBool(name, *flag);
            } else {
                refuse("bool");
            }
            break;
        case AnimatorParameterType::Trigger:
            // Only a rough "false" resets, so " False " resets while an empty value or any other
            // text sets the trigger.
            if (StringExtensions::RoughlyEquals(value, "false")) {
                controller->ResetTrigger(name);
            } else {
                controller->SetTrigger(name);
            }
            break;
    }
}

void SetAnimatorParameter::OnEnable() {
    if (SetOnEnable) {
        SetParameter();
    }
}

// SetParameter is overloaded, so the casts are needed to select which member is registered.
void SetAnimatorParameter::Reflect(engine::TypeBuilder<SetAnimatorParameter>& type) {
    type.Name("Pim.Utils.SetAnimatorParameter")
        .Field("ParameterType", &SetAnimatorParameter::ParameterType)
        .Field("Name", &SetAnimatorParameter::Name)
        .Field("Value", &SetAnimatorParameter::Value)
        .Field("SetOnEnable", &SetAnimatorParameter::SetOnEnable)
        // A listener that passes text (a constant or the event's) sets that value; one that passes
        // nothing sets the designer's Value.
        .Method("SetParameter", static_cast<void (SetAnimatorParameter::*)(std::string)>(
                                    &SetAnimatorParameter::SetParameter))
        .Method("SetParameter",
                static_cast<void (SetAnimatorParameter::*)()>(&SetAnimatorParameter::SetParameter));
}

}  // namespace Pim::Utils
