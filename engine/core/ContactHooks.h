#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
namespace physics2d {
class Collider2D;
class Collision2D;
}  // namespace physics2d

// The contact callbacks a component type overrides (OnCollisionEnter2D and its kin). A physics
// world hands contact notifications only to components that asked for them, so an object with
// many components pays only for the ones that listen.
enum class ContactHook : std::uint8_t {
    None = 0,
    Collision2D = 1U << 0U,  // OnCollisionEnter2D, OnCollisionStay2D or OnCollisionExit2D
    Trigger2D = 1U << 1U,    // OnTriggerEnter2D, OnTriggerStay2D or OnTriggerExit2D
    All = Collision2D | Trigger2D,
};

constexpr ContactHook operator|(ContactHook a, ContactHook b) {
    return static_cast<ContactHook>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasHook(ContactHook set, ContactHook hook) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(hook)) != 0;
}

// The contact hooks T overrides, found at compile time (Component befriends this function), by
// the test FrameHooksOf makes: an inherited hook keeps Component's member-pointer type, an
// override changes it or hides it.
template <class T>
constexpr ContactHook ContactHooksOf() {
    static_assert(std::is_base_of_v<Component, T>, "ContactHooksOf needs a Component type");
    using CollisionHook = void (Component::*)(const physics2d::Collision2D&);
    using TriggerHook = void (Component::*)(physics2d::Collider2D&);
    ContactHook hooks = ContactHook::None;
    bool collision = false;
    if constexpr (!requires { &T::OnCollisionEnter2D; }) {
        collision = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionHook>) {
        collision = true;
    }
    if constexpr (!requires { &T::OnCollisionStay2D; }) {
        collision = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook>) {
        collision = true;
    }
    if constexpr (!requires { &T::OnCollisionExit2D; }) {
        collision = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionHook>) {
        collision = true;
    }
    bool trigger = false;
    if constexpr (!requires { &T::OnTriggerEnter2D; }) {
        trigger = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook>) {
        trigger = true;
    }
    if constexpr (!requires { &T::OnTriggerStay2D; }) {
        trigger = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>) {
        trigger = true;
    }
    if constexpr (!requires { &T::OnTriggerExit2D; }) {
        trigger = true;
    } else if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>) {
        trigger = true;
    }
    if (collision) {
        hooks = hooks | ContactHook::Collision2D;
    }
    if (trigger) {
        hooks = hooks | ContactHook::Trigger2D;
    }
    return hooks;
}

namespace detail {
// How a physics world calls a component's protected contact hooks.
struct ContactCalls {
    static void CollisionEnter2D(Component& to, const physics2d::Collision2D& collision);
    static void CollisionStay2D(Component& to, const physics2d::Collision2D& collision);
    static void CollisionExit2D(Component& to, const physics2d::Collision2D& collision);
    static void TriggerEnter2D(Component& to, physics2d::Collider2D& other);
    static void TriggerStay2D(Component& to, physics2d::Collider2D& other);
    static void TriggerExit2D(Component& to, physics2d::Collider2D& other);
};
}  // namespace detail

}  // namespace engine
