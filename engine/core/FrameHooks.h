#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// The per-frame callbacks a component type overrides. The frame loop visits only the components
// that asked for a callback, so a component with none of these costs nothing per frame.
enum class FrameHook : std::uint8_t {
    None = 0,
    FixedUpdate = 1U << 0U,
    Update = 1U << 1U,
    LateUpdate = 1U << 2U,
    All = FixedUpdate | Update | LateUpdate,
};

constexpr FrameHook operator|(FrameHook a, FrameHook b) {
    return static_cast<FrameHook>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasHook(FrameHook set, FrameHook hook) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(hook)) != 0;
}

// The hooks T overrides, found at compile time (Component befriends this function, so it can name
// the protected hooks). A hook T only inherits keeps the type `void (Component::*)()`; an override
// anywhere between Component and T changes that type or, when the override is private, makes the
// name inaccessible here. Either way it counts as overridden, which is always safe: a visit to a
// hook that does nothing costs time, never correctness.
template <class T>
constexpr FrameHook FrameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>, "FrameHooksOf needs a Component type");
    FrameHook hooks = FrameHook::None;
    if constexpr (!requires { &T::FixedUpdate; }) {
        hooks = hooks | FrameHook::FixedUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        hooks = hooks | FrameHook::FixedUpdate;
    }
    if constexpr (!requires { &T::Update; }) {
        hooks = hooks | FrameHook::Update;
    } else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        hooks = hooks | FrameHook::Update;
    }
    if constexpr (!requires { &T::LateUpdate; }) {
        hooks = hooks | FrameHook::LateUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        hooks = hooks | FrameHook::LateUpdate;
    }
    return hooks;
}

}  // namespace engine
