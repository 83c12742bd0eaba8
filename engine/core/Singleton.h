#pragma once

#include <type_traits>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// What KeepFirstInstance destroys when an instance is not the first.
enum class DuplicatePolicy {
    DestroyObject,     // the later instance's whole game object (the usual case)
    DestroyComponent,  // just the later component
};

namespace detail {
bool KeepFirstInstance(std::type_index type, Component& self, DuplicatePolicy policy);
Component* FirstInstance(std::type_index type);
}  // namespace detail

// For scene-wide singletons: call from Awake. The first live instance of T (one not destroyed
// and not scheduled for destruction) is kept and this returns true for it; any later instance is
// destroyed (deferred, per `policy`) and gets false. Once the kept instance is gone, the next
// caller becomes the instance.
template <class T>
bool KeepFirstInstance(T& self, DuplicatePolicy policy = DuplicatePolicy::DestroyObject) {
    static_assert(std::is_base_of_v<Component, T>, "KeepFirstInstance needs a Component type");
    return detail::KeepFirstInstance(std::type_index(typeid(T)), self, policy);
}

// The kept instance of T, or null.
template <class T>
T* FirstInstance() {
    return static_cast<T*>(detail::FirstInstance(std::type_index(typeid(T))));
}

}  // namespace engine
