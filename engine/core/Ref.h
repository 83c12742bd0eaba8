#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A non-owning handle to an Object (a GameObject, a Component or any subclass).
//
// Get() returns the target while it exists and nullptr once it has been destroyed (a deferred
// destroy counts only when it has actually happened, at the end of the frame). A default-made Ref
// is empty. Refs are cheap to copy, compare by their current target (two handles whose targets
// are gone both compare equal to an empty Ref) and may be kept across frames; a raw pointer may
// not. Use T* only within one call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): Ref<T> r = nullptr reads well.
    Ref(T* target)          // NOLINT(google-explicit-constructor): a pointer converts to a handle.
        : pointer(target), block(target != nullptr ? Base(target).LivenessBlock() : nullptr) {}
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    // A handle to a derived type converts to a handle to its base.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(
        const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : pointer(other.pointer), block(other.block) {}

    // The target, or nullptr when there is none or it has been destroyed.
    T* Get() const { return block != nullptr && block->Target != nullptr ? pointer : nullptr; }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // The same target seen as a U, or an empty handle when the target is not a U (or is gone).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        pointer = nullptr;
        block.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    static const Object& Base(const T* target) { return *static_cast<const Object*>(target); }
    const Object* AsObject() const {
        const T* target = Get();
        return target != nullptr ? static_cast<const Object*>(target) : nullptr;
    }

    T* pointer = nullptr;
    std::shared_ptr<detail::Liveness> block;
};

}  // namespace engine
