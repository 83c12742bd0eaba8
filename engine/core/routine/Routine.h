#pragma once

// Routine: a sequence of steps on the main thread with waits between them, written as a
// C++20 coroutine and run by a RoutineScheduler (RoutineScheduler.h).
//
//   engine::Routine Blink(Label& label, int times) {
//       for (int i = 0; i < times; ++i) {
//           label.SetVisible(false);
//           co_await engine::WaitSeconds{0.25};
//           label.SetVisible(true);
//           co_await engine::NextFrame{};
//       }
//   }
//   const engine::RoutineHandle handle = scheduler.Start(Blink(label, 3), &owner);
//
// Inside a routine, co_await one of the waits of RoutineWaits.h, or another Routine:
//
//   co_await FlyIn(part);   // nested: FlyIn's first segment runs here and now; this routine
//                           // resumes when FlyIn has returned, in the pass that ends it
//
// An exception escaping a nested routine is rethrown at the parent's co_await, so the parent
// may catch it; one escaping the outermost routine ends it and goes to the scheduler's error
// handler. Nothing else can be awaited (a foreign awaitable would resume the routine behind
// the scheduler's back, so it does not compile); wait for anything else with WaitUntil.
// A routine returns nothing: `co_return;` or falling off the end.
//
// Making a Routine runs nothing: the body starts when the scheduler starts it or a running
// routine awaits it. A Routine dropped without being started frees its frame unrun.
//
// How long things must live (the trap of every coroutine):
// - The routine's frame keeps copies of its by-value parameters, so those are safe for its
//   whole life. Prefer by-value parameters.
// - Reference, pointer and view parameters (const std::string&, std::string_view,
//   std::span) and `this` of a member routine must outlive the routine. A temporary bound
//   to a const& parameter dies at the end of the statement that made the routine, that is,
//   before the first wait is over. For `this`, start the routine with the object as owner,
//   so that stopping the owner's routines when it goes away ends the routine first.
// - A lambda's captures are NOT in the frame. The frame refers to the lambda object, which
//   is usually a temporary gone by the end of the starting statement:
//       scheduler.Start([count] () -> engine::Routine {   // WRONG: count dangles after the
//           co_await engine::NextFrame{};                 // first wait
//           Use(count);
//       }(), owner);
//   Pass what the body needs as parameters of a capture-less lambda (or a free function):
//       scheduler.Start([](int count) -> engine::Routine {   // safe: count is in the frame
//           co_await engine::NextFrame{};
//           Use(count);
//       }(count), owner);
// - A WaitUntil predicate may refer to the routine's own locals and parameters: the frame
//   outlives the wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/routine/RoutineWaits.h"

namespace engine {

class RoutineScheduler;

class [[nodiscard]] Routine {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // An empty routine: starting or awaiting it does nothing.
    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // True when moved from, handed to a scheduler, or default-made.
    [[nodiscard]] bool IsEmpty() const { return !handle; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle(handle) {}
    Handle Release() { return std::exchange(handle, {}); }
    void Reset();

    Handle handle;
};

namespace detail {
// What the innermost frame of a routine is suspended on; read by the scheduler.
enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    FixedUpdate,
    EndOfFrame,
    Until,
    Nested,
    Done,
};
}  // namespace detail

// The coroutine machinery. Routine code never touches it; the scheduler reads what the frame
// waits for after every resume and resumes nested frames itself, from its own loop, so a
// chain of nested routines that finish at once costs no C++ stack.
class Routine::promise_type {
    using Wait = detail::RoutineWait;

    class WaitAwaiter {
    public:
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> /*self*/) const noexcept {}
        void await_resume() const noexcept {}
    };

    // Keeps the predicate in the awaiting frame, which outlives the wait, and lends it to the
    // scheduler while suspended.
    class UntilAwaiter {
    public:
        UntilAwaiter(promise_type& self, std::function<bool()> predicate)
            : self(self), predicate(std::move(predicate)) {}
        UntilAwaiter(const UntilAwaiter&) = delete;
        UntilAwaiter(UntilAwaiter&&) = delete;
        UntilAwaiter& operator=(const UntilAwaiter&) = delete;
        UntilAwaiter& operator=(UntilAwaiter&&) = delete;
        ~UntilAwaiter() = default;

        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> /*self*/) noexcept {
            self.on.predicate = &predicate;
            self.wait = Wait::Until;
        }
        void await_resume() const noexcept { self.on.predicate = nullptr; }

    private:
        promise_type& self;
        std::function<bool()> predicate;
    };

    class NestedAwaiter {
    public:
        NestedAwaiter(promise_type& parent, Handle child) : parent(parent), child(child) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter(NestedAwaiter&&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        ~NestedAwaiter() {
            if (child) {
                child.destroy();
            }
        }

        [[nodiscard]] bool await_ready() const noexcept { return !child; }
        // Hands the child's frame to the scheduler, which owns it from here on.
        void await_suspend(std::coroutine_handle<> /*self*/) noexcept {
            parent.on.child = std::exchange(child, {}).address();
            parent.wait = Wait::Nested;
        }
        void await_resume() const {
            if (parent.failure) {
                std::rethrow_exception(std::exchange(parent.failure, {}));
            }
        }

    private:
        promise_type& parent;
        Handle child;
    };

public:
    Routine get_return_object() noexcept { return Routine{Handle::from_promise(*this)}; }
    [[nodiscard]] std::suspend_always initial_suspend() const noexcept { return {}; }
    [[nodiscard]] std::suspend_always final_suspend() noexcept {
        wait = Wait::Done;
        return {};
    }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame /*wait*/) noexcept { return Suspend(Wait::NextFrame); }
    WaitAwaiter await_transform(WaitSeconds wait) noexcept {
        on.seconds = wait.Seconds;
        return Suspend(Wait::Seconds);
    }
    WaitAwaiter await_transform(NextFixedUpdate /*wait*/) noexcept {
        return Suspend(Wait::FixedUpdate);
    }
    WaitAwaiter await_transform(EndOfFrame /*wait*/) noexcept { return Suspend(Wait::EndOfFrame); }
    UntilAwaiter await_transform(WaitUntil wait) noexcept {
        return {*this, std::move(wait.Predicate)};
    }
    NestedAwaiter await_transform(Routine&& nested) noexcept { return {*this, nested.Release()}; }

private:
    friend class RoutineScheduler;

    WaitAwaiter Suspend(Wait kind) noexcept {
        wait = kind;
        return {};
    }

    Wait wait = Wait::None;
    // What the frame waits on; the member in use follows `wait`.
    union WaitOn {
        double seconds = 0.0;              // Wait::Seconds
        std::function<bool()>* predicate;  // Wait::Until, owned by its awaiter
        void* child;                       // Wait::Nested, until the scheduler takes the frame
    };
    WaitOn on;
    // Escaped this frame; or escaped the awaited child, until rethrown at the co_await.
    std::exception_ptr failure;
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

inline void Routine::Reset() {
    if (handle) {
        handle.destroy();
        handle = {};
    }
}

}  // namespace engine
