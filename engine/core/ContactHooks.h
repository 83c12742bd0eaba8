#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
namespace physics2d {
class Collider2D;
class Collision2D;
}  // namespace physics2d
namespace physics3d {
class Collider;
class Collision;
}  // namespace physics3d

// The contact callbacks a component type overrides (OnCollisionEnter2D, OnCollisionEnter and their
// kin). A physics
// world hands contact notifications only to components that asked for them, so an object with
// many components pays only for the ones that listen.
enum class ContactHook : std::uint8_t {
    None = 0,
    Collision2D = 1U << 0U,  // OnCollisionEnter2D, OnCollisionStay2D or OnCollisionExit2D
    Trigger2D = 1U << 1U,    // OnTriggerEnter2D, OnTriggerStay2D or OnTriggerExit2D
    Collision3D = 1U << 2U,  // OnCollisionEnter, OnCollisionStay or OnCollisionExit
    Trigger3D = 1U << 3U,    // OnTriggerEnter, OnTriggerStay or OnTriggerExit
    All = Collision2D | Trigger2D | Collision3D | Trigger3D,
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
namespace detail {
// Whether T overrides (or hides) the hook that Component declares as `member` of type `Hook`.
#define PIM_OVERRIDES_CONTACT_HOOK(T, member, Hook)             \
    [] {                                                        \
        if constexpr (!requires { &T::member; }) {              \
            return true;                                        \
        } else {                                                \
            return !std::is_same_v<decltype(&T::member), Hook>; \
        }                                                       \
    }()
}  // namespace detail

// The contact hooks T overrides, found at compile time (Component befriends this function), by
// the test FrameHooksOf makes: an inherited hook keeps Component's member-pointer type, an
// override changes it or hides it.
template <class T>
constexpr ContactHook ContactHooksOf() {
    static_assert(std::is_base_of_v<Component, T>, "ContactHooksOf needs a Component type");
    using Collision2DHook = void (Component::*)(const physics2d::Collision2D&);
    using Trigger2DHook = void (Component::*)(physics2d::Collider2D&);
    using Collision3DHook = void (Component::*)(const physics3d::Collision&);
    using Trigger3DHook = void (Component::*)(physics3d::Collider&);
    ContactHook hooks = ContactHook::None;
    if (PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionEnter2D, Collision2DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionStay2D, Collision2DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionExit2D, Collision2DHook)) {
        hooks = hooks | ContactHook::Collision2D;
    }
    if (PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerEnter2D, Trigger2DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerStay2D, Trigger2DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerExit2D, Trigger2DHook)) {
        hooks = hooks | ContactHook::Trigger2D;
    }
    if (PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionEnter, Collision3DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionStay, Collision3DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnCollisionExit, Collision3DHook)) {
        hooks = hooks | ContactHook::Collision3D;
    }
    if (PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerEnter, Trigger3DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerStay, Trigger3DHook) ||
        PIM_OVERRIDES_CONTACT_HOOK(T, OnTriggerExit, Trigger3DHook)) {
        hooks = hooks | ContactHook::Trigger3D;
    }
    return hooks;
}
#undef PIM_OVERRIDES_CONTACT_HOOK

namespace detail {
// How a physics world calls a component's protected contact hooks.
struct ContactCalls {
    static void CollisionEnter2D(Component& to, const physics2d::Collision2D& collision);
    static void CollisionStay2D(Component& to, const physics2d::Collision2D& collision);
    static void CollisionExit2D(Component& to, const physics2d::Collision2D& collision);
    static void TriggerEnter2D(Component& to, physics2d::Collider2D& other);
    static void TriggerStay2D(Component& to, physics2d::Collider2D& other);
    static void TriggerExit2D(Component& to, physics2d::Collider2D& other);
    static void CollisionEnter(Component& to, const physics3d::Collision& collision);
    static void CollisionStay(Component& to, const physics3d::Collision& collision);
    static void CollisionExit(Component& to, const physics3d::Collision& collision);
    static void TriggerEnter(Component& to, physics3d::Collider& other);
    static void TriggerStay(Component& to, physics3d::Collider& other);
    static void TriggerExit(Component& to, physics3d::Collider& other);
};
}  // namespace detail

}  // namespace engine
