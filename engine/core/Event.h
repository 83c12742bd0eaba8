#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one listener of an Event for Remove. 0 is never a valid token.
using EventToken = std::uint64_t;

namespace detail {
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual bool Remove(EventToken token) = 0;
};
}  // namespace detail

// Owns one subscription: disconnects it when destroyed (or on Disconnect). Outliving the event is
// safe; the connection then does nothing. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventStateBase> state, EventToken token)
        : state(std::move(state)), token(token) {}
    ~Connection() { Disconnect(); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : state(std::move(other.state)), token(std::exchange(other.token, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            state = std::move(other.state);
            token = std::exchange(other.token, 0);
        }
        return *this;
    }

    void Disconnect() {
        if (auto live = state.lock()) {
            live->Remove(token);
        }
        state.reset();
        token = 0;
    }
    // Lets the subscription live on for the life of the event; returns its token.
    EventToken Release() {
        state.reset();
        return std::exchange(token, 0);
    }
    bool Connected() const { return token != 0 && !state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state;
    EventToken token = 0;
};

// A plain multicast callback list for code-side notifications.
//
// Invoke calls every listener in the order they were added. It is safe for a listener to add or
// remove listeners (itself included) or to destroy the event while it is being invoked: a
// listener removed during an invocation is not called afterwards, one added during an invocation
// is first called by the next one; once the event is destroyed, the running invocation calls no
// one else. Invocations may nest.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    ~Event() { Close(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& other) noexcept : state(std::exchange(other.state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Close();
            state = std::exchange(other.state, std::make_shared<State>());
        }
        return *this;
    }

    // Adds a listener that stays until the returned connection is disconnected or destroyed.
    [[nodiscard]] Connection Subscribe(Callback callback) {
        const EventToken token = Add(std::move(callback));
        return Connection(std::weak_ptr<detail::EventStateBase>(state), token);
    }
    // Adds a listener that stays until Remove(token) or the end of the event.
    EventToken Add(Callback callback) {
        const EventToken token = state->NextToken++;
        Slot slot{token, std::move(callback)};
        if (state->InvokeDepth > 0) {
            state->Added.push_back(std::move(slot));
        } else {
            state->Slots.push_back(std::move(slot));
        }
        return token;
    }
    // False when no such listener is present.
    bool Remove(EventToken token) { return state->Remove(token); }
    void Clear() {
        for (Slot& slot : state->Slots) {
            state->Kill(slot);
        }
        state->Added.clear();
        state->Compact();
    }
    std::size_t ListenerCount() const { return state->LiveCount(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<State> keep = state;  // a listener may destroy this event
        ++keep->InvokeDepth;
        const std::size_t count = keep->Slots.size();
        for (std::size_t i = 0; i < count && keep->Open; ++i) {
            // Slots are never reallocated during an invocation: additions wait in Added.
            if (keep->Slots[i].Token != 0) {
                keep->Slots[i].Function(args...);
            }
        }
        if (--keep->InvokeDepth == 0) {
            keep->Compact();
        }
    }

private:
    struct Slot {
        EventToken Token;  // 0 once removed
        Callback Function;
    };
    struct State final : detail::EventStateBase {
        std::vector<Slot> Slots;
        std::vector<Slot> Added;
        EventToken NextToken = 1;
        int InvokeDepth = 0;
        bool HasDead = false;
        bool Open = true;  // false once the event is gone: a running invocation stops

        bool Remove(EventToken token) override {
            if (token == 0) {
                return false;
            }
            for (Slot& slot : Slots) {
                if (slot.Token == token) {
                    Kill(slot);
                    Compact();
                    return true;
                }
            }
            for (auto it = Added.begin(); it != Added.end(); ++it) {
                if (it->Token == token) {
                    Added.erase(it);
                    return true;
                }
            }
            return false;
        }
        // A running listener must not be destroyed under itself, so removal only marks the slot;
        // Compact drops it once no invocation is running.
        void Kill(Slot& slot) {
            slot.Token = 0;
            HasDead = true;
        }
        void Compact() {
            if (InvokeDepth > 0) {
                return;
            }
            if (HasDead) {
                std::erase_if(Slots, [](const Slot& slot) { return slot.Token == 0; });
                HasDead = false;
            }
            for (Slot& slot : Added) {
                Slots.push_back(std::move(slot));
            }
            Added.clear();
        }
        std::size_t LiveCount() const {
            std::size_t live = Added.size();
            for (const Slot& slot : Slots) {
                live += slot.Token != 0 ? 1 : 0;
            }
            return live;
        }
    };

    void Close() {
        if (state) {
            state->Open = false;
        }
    }

    std::shared_ptr<State> state;
};

}  // namespace engine
