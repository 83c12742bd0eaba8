#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventArgument.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Value.h"

namespace engine {

// A listener set in scene data: call `Method` of the first `Component` (a full type name) on
// `Target`. With an `Argument`, that constant is passed instead of what the hook was invoked
// with; an empty Argument passes the invoke argument (or nothing, for a hook without one).
struct PersistentListener {
    Ref<GameObject> Target;
    std::string Component;
    std::string Method;
    Value Argument;

    static void Reflect(TypeBuilder<PersistentListener>& type);

    friend bool operator==(const PersistentListener& a, const PersistentListener& b) = default;
};

// Identifies one run-time listener for RemoveListener; 0 is never a valid token.
using ListenerToken = EventToken;

// The part of EventHook that does not depend on the argument type: the persistent listeners, the
// owner named in warnings, and calling listeners by name.
class EventHookBase {
public:
    std::size_t PersistentListenerCount() const { return state->Persistent.size(); }
    const std::vector<PersistentListener>& PersistentListeners() const { return state->Persistent; }
    void AddPersistentListener(PersistentListener listener);
    void SetPersistentListeners(std::vector<PersistentListener> listeners);
    void ClearPersistentListeners() { state->Persistent.clear(); }

    // The component whose field this hook is: the context of the hook's warnings. Content sets
    // it when it writes the field; code that builds a hook by hand may set it too.
    Component* Owner() const { return state->Owner.Get(); }
    void SetOwner(Component& owner) { state->Owner = Ref<Component>(owner); }

protected:
    struct State {
        virtual ~State() = default;
        std::vector<PersistentListener> Persistent;
        Ref<Component> Owner;
    };

    explicit EventHookBase(std::shared_ptr<State> state) : state(std::move(state)) {}
    ~EventHookBase() = default;

    // Calls each persistent listener in order, the method chosen by its name and by the kind of
    // what it passes (its constant, else `argument`: TypeInfo::ResolveMethod); one whose target
    // is gone, whose component type or component is unknown, that no method fits, or whose
    // argument value does not fit is logged as a warning (with the owner as context) and
    // skipped. Listeners changed meanwhile are re-read.
    static void InvokePersistent(const State& state, const EventArgument& argument);

    std::shared_ptr<State> state;
};

// The game's event list, wired in scene data and in code: EventHook<> without an argument,
// EventHook<T> with one (bool, a number, a string, a component pointer, a collider, a collision
// or pointer record, ... any type: EventArgument.h says which method parameters take it).
//
// Invoke calls the persistent listeners (scene data) in order, then the run-time listeners (code)
// in the order they were added. A listener may add or remove listeners, itself included, and may
// destroy the hook's owner while the hook is being invoked: a run-time listener removed during an
// invocation is not called afterwards and no other is skipped or called twice; one added during
// an invocation is first called by the next one.
//
// Copying a hook copies its persistent listeners and owner, not its run-time listeners (they
// belong to the code that added them).
template <class... Args>
class EventHook : public EventHookBase {
    static_assert(sizeof...(Args) <= 1, "an EventHook carries no argument or one");

public:
    using Listener = std::function<void(Args...)>;

    // What Invoke hands the persistent listeners.
    static ArgumentKind ListenerArgument() {
        if constexpr (sizeof...(Args) == 0) {
            return ArgumentKind();
        } else {
            return ArgumentKindOf<Args...>();
        }
    }

    EventHook() : EventHookBase(std::make_shared<TypedState>()) {}
    EventHook(const EventHook& other) : EventHookBase(std::make_shared<TypedState>()) {
        state->Persistent = other.state->Persistent;
        state->Owner = other.state->Owner;
    }
    EventHook& operator=(const EventHook& other) {
        if (this != &other) {
            state->Persistent = other.state->Persistent;
            state->Owner = other.state->Owner;
        }
        return *this;
    }
    EventHook(EventHook&& other) noexcept : EventHookBase(std::move(other.state)) {
        other.state = std::make_shared<TypedState>();
    }
    EventHook& operator=(EventHook&& other) noexcept {
        if (this != &other) {
            std::swap(state, other.state);
        }
        return *this;
    }
    ~EventHook() = default;

    // A run-time listener that stays until RemoveListener(token) (or the end of the hook).
    ListenerToken AddListener(Listener listener) {
        return Typed().Runtime.Add(std::move(listener));
    }
    // The same, removed when the returned connection is destroyed.
    [[nodiscard]] Connection Subscribe(Listener listener) {
        return Typed().Runtime.Subscribe(std::move(listener));
    }
    // False when no such run-time listener is present.
    bool RemoveListener(ListenerToken token) { return Typed().Runtime.Remove(token); }
    void RemoveAllListeners() { Typed().Runtime.Clear(); }
    std::size_t ListenerCount() const { return Typed().Runtime.ListenerCount(); }

    void Invoke(Args... args) const {
        // Held for the whole call: a listener may destroy the hook together with its owner.
        const std::shared_ptr<State> keep = state;
        if constexpr (sizeof...(Args) == 0) {
            InvokePersistent(*keep, EventArgument());
        } else {
            InvokePersistent(*keep, EventArgument::Of(args...));
        }
        static_cast<TypedState&>(*keep).Runtime.Invoke(args...);
    }

private:
    struct TypedState final : State {
        Event<Args...> Runtime;
    };
    TypedState& Typed() const { return static_cast<TypedState&>(*state); }
};

// An event hook field travels as the list of its persistent listeners.
template <class T>
requires std::is_base_of_v<EventHookBase, T>
struct FieldTraits<T> {
    static FieldType Describe() {
        FieldType type;
        type.Kind = FieldKind::Event;
        type.CppType = typeid(T);
        type.Element = &FieldTypeOf<PersistentListener>();
        type.HookArgument = T::ListenerArgument();
        return type;
    }
    static Value ToValue(const T& hook) {
        return FieldTraits<std::vector<PersistentListener>>::ToValue(hook.PersistentListeners());
    }
    static bool FromValue(const Value& value, T& hook) {
        std::vector<PersistentListener> listeners;
        if (!FieldTraits<std::vector<PersistentListener>>::FromValue(value, listeners)) {
            return false;
        }
        hook.SetPersistentListeners(std::move(listeners));
        return true;
    }
    static void Adopt(T& hook, Component& owner) { hook.SetOwner(owner); }
};

}  // namespace engine
