#pragma once

// RoutineScheduler: starts routines, resumes them at their place in the frame, stops them.
//
// The frame loop marks the start of each frame and calls the three passes at their points:
//   at the very start of the frame       BeginFrame()
//   after each physics step's callbacks   ResumeFixedWaiters()      NextFixedUpdate
//   after the per-frame update            ResumeFrameWaiters()      NextFrame, WaitSeconds
//                                                                   that are due, WaitUntil
//                                                                   whose predicate holds
//   after drawing                         ResumeEndOfFrameWaiters() EndOfFrame
// The frame waits (NextFrame, WaitSeconds, WaitUntil) belong to frames, the other two to
// passes: a frame wait is resumed by the frame pass of a later frame than the one it began
// in, wherever in its frame it began (in the update, in a pass, in a scene load at the end).
// A physics-step or end-of-frame wait is resumed by the next pass of its kind that begins
// after it, which may be later in the same frame.
//
// Promises:
// - Start runs the routine's first segment (up to its first wait) before it returns, so an
//   animation applies its first value in the frame that starts it.
// - A pass resumes only routines that were waiting when the pass began. A routine that waits
//   again for the same kind, and a routine started during the pass, are resumed by a later
//   pass, never twice in one; a frame wait, never twice in one frame.
// - Stopping ends a routine without running any more of it, nested routines included: their
//   frames are destroyed innermost first and nothing is resumed again. A routine that stops
//   itself (or its owner's whole set) runs on to its next co_await, where it ends.
// - Start, Stop and StopAllOwnedBy may be called from inside a routine, a WaitUntil
//   predicate or the error handler, during any pass.
// - Nested routines are resumed from the scheduler's own loop, never by the frame that
//   awaits them, so thousands of nested routines finishing at once use no extra C++ stack.
// - An exception escaping a routine (or thrown by its WaitUntil predicate) ends that routine
//   and goes to the error handler; the pass carries on with the others.
//
// One thread: every call comes from the main thread. The passes are not meant to be called
// from inside a routine. The clock and the error handler must not throw: an exception from
// either leaves the pass it interrupted unfinished.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"

namespace engine {

// What the error handler is told about a routine that ended by an exception.
struct RoutineError {
    std::string Message;       // what() of the exception, or "unknown exception"
    const void* Owner;         // the owner the routine was started with
    std::exception_ptr Error;  // the exception itself, for handlers that want to rethrow it
};

class RoutineScheduler {
public:
    using GameClock = std::function<double()>;  // game time in seconds
    using ErrorHandler = std::function<void(const RoutineError&)>;

    // gameTimeSeconds is read at the start of each frame pass and when a routine starts a
    // WaitSeconds. An empty handler prints the message to standard error.
    explicit RoutineScheduler(GameClock gameTimeSeconds, ErrorHandler onError = {});
    // Destroys every routine's frames unrun.
    ~RoutineScheduler();
    // Routines refer to it, so it stays where it was made.
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler(RoutineScheduler&&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(RoutineScheduler&&) = delete;

    // Starts the routine for owner (any address that identifies who it belongs to; may be
    // null) and runs its first segment. Returns its handle, which reads as not running when
    // the routine finished within that first segment. An empty routine starts nothing and
    // gives a null handle.
    RoutineHandle Start(Routine routine, const void* owner);

    // Ends the routine unrun. Returns false, doing nothing, when it has already ended.
    bool Stop(RoutineHandle handle);
    // Ends every routine started for owner, in the order they were started; returns how many.
    std::size_t StopAllOwnedBy(const void* owner);
    void StopAll();

    // The frame boundary and the passes, in frame order; see the top of this header. Each is
    // called once per frame (ResumeFixedWaiters once per physics step). Within a pass,
    // routines are resumed in a repeatable order: by when they began to wait, except that one
    // that waits again for the same kind keeps its place in the line.
    void BeginFrame();
    void ResumeFixedWaiters();
    void ResumeFrameWaiters();
    void ResumeEndOfFrameWaiters();

    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended or stopped.
    [[nodiscard]] std::size_t Count() const { return liveCount; }
    [[nodiscard]] std::size_t CountOwnedBy(const void* owner) const;
    // The routine whose code is running right now, or a null handle between routines.
    [[nodiscard]] RoutineHandle Current() const;

private:
    struct Task;
    struct Waiter {
        Task* task;
        std::uint32_t generation;  // the task's when filed; differs once the task has ended
        detail::RoutineWait wait;  // what it waits for, so a pass need not read the frame
    };
    using WaiterList = std::vector<Waiter>;
    enum class Pass : std::uint8_t { Fixed, Frame, EndOfFrame };

    Task& Allocate(const void* owner);
    void Drive(Task& task);
    void AfterResume(Task& task, Routine::Handle frame, Task* outerTask);
    void Unwind(Task& task, Routine::Handle frame);
    void Settle(Task& task);
    void Park(Task& task);
    template <Pass pass>
    void RunPass();
    bool IsDue(Task& task, std::uint32_t generation, double now);
    void End(Task& task);
    void DestroyFrames(Task& task);
    void Release(Task& task);
    void Unlink(Task& task);
    void Report(const void* owner, const std::exception_ptr& error);
    [[nodiscard]] Task& Slot(std::uint32_t index) const;
    [[nodiscard]] Task* Find(RoutineHandle handle) const;

    GameClock clock;
    ErrorHandler onError;
    // Slots in fixed-size blocks, so that a Task never moves and neighbours share cache lines.
    static constexpr std::uint32_t blockSize = 256;
    using TaskBlock = std::array<Task, blockSize>;
    std::vector<std::unique_ptr<TaskBlock>> blocks;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    struct OwnedTasks {
        Task* first;
        Task* last;
    };
    std::unordered_map<const void*, OwnedTasks> ownedBy;  // each owner's tasks in start order
    WaiterList fixedWaiters;
    WaiterList frameWaiters;      // frame waits begun in an earlier frame
    WaiterList nextFrameWaiters;  // frame waits begun in this frame, until BeginFrame
    WaiterList endOfFrameWaiters;
    WaiterList spareList;  // buffer of the last pass, kept for its capacity
    Task* current = nullptr;
    std::size_t liveCount = 0;
    bool shuttingDown = false;
};

}  // namespace engine
