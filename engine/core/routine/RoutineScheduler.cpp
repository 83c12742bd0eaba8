// Index, in file order:
//   an exception's message and the default error handler
//   Task: one started routine, its nested frames and its place in its owner's list
//   starting, stopping and asking: Start, Stop, StopAllOwnedBy, StopAll, IsRunning, CountOwnedBy,
//     Current
//   running a task until it waits, ends or is stopped: Drive, AfterResume, Unwind, Settle, Park
//   the passes: RunPass, IsDue, BeginFrame and the three Resume...Waiters
//   slots and owner lists: Allocate, End, DestroyFrames, Release, Unlink, Slot, Find
//   reporting an exception that ended a routine: Report

#include "engine/core/routine/RoutineScheduler.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

using Wait = detail::RoutineWait;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

void PrintToStandardError(const RoutineError& error) {
    std::fprintf(stderr, "Routine ended by an exception: %s\n", error.Message.c_str());
}

}  // namespace

// ---- Task ----

// One started routine: the stack of its nested frames and its place in the owner's list.
// One cache line, since a frame pass touches every waiting task.
struct alignas(64) RoutineScheduler::Task {
    enum class State : std::uint8_t { Free, Live, Stopped };

    // What only nesting and failures need; made on first need and kept with the slot.
    struct Rare {
        std::vector<Routine::Handle> outer;  // the frames awaiting `top`, outermost first
        std::exception_ptr failure;          // escaped the outermost frame
    };

    Routine::Handle top;  // the innermost frame, the one that runs
    std::unique_ptr<Rare> rare;
    double wakeTime = 0.0;  // game seconds, for Wait::Seconds
    const void* owner = nullptr;
    Task* previousOfOwner = nullptr;
    Task* nextOfOwner = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    State state = State::Free;
    bool running = false;  // its code is on the C++ stack right now

    [[nodiscard]] RoutineHandle Handle() const { return {index, generation}; }
    [[nodiscard]] bool IsLive(std::uint32_t filedAs) const {
        return generation == filedAs && state == State::Live;
    }
    [[nodiscard]] bool HasOuter() const { return rare != nullptr && !rare->outer.empty(); }
    Rare& Extra() {
        if (rare == nullptr) {
            rare = std::make_unique<Rare>();
        }
        return *rare;
    }
};

// ---- Starting, stopping and asking ----

RoutineScheduler::RoutineScheduler(GameClock gameTimeSeconds, ErrorHandler onError)
    : clock(std::move(gameTimeSeconds)), onError(std::move(onError)) {
    static_assert(sizeof(Task) == 64, "a Task is meant to fill one cache line");
    if (!clock) {
        clock = [] { return 0.0; };
    }
    if (!this->onError) {
        this->onError = PrintToStandardError;
    }
}

RoutineScheduler::~RoutineScheduler() {
    shuttingDown = true;
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (routine.IsEmpty() || shuttingDown) {
        return {};
    }
    Task& task = Allocate(owner);
    task.top = routine.Release();
    const RoutineHandle handle = task.Handle();
    Drive(task);
    return handle;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    Task* const task = Find(handle);
    if (task == nullptr || task->state != Task::State::Live) {
        return false;
    }
    Unlink(*task);
    --liveCount;
    task->state = Task::State::Stopped;
    // A task whose code is running is torn down by Drive once that code reaches its next wait.
    if (!task->running) {
        DestroyFrames(*task);
        Release(*task);
    }
    return true;
}

std::size_t RoutineScheduler::StopAllOwnedBy(const void* owner) {
    const auto owned = ownedBy.find(owner);
    if (owned == ownedBy.end()) {
        return 0;
    }
    // Stopping runs destructors of the routines' parameters, which may start or stop others,
    // so the set is taken before the first stop.
    std::vector<RoutineHandle> handles;
    for (const Task* task = owned->second.first; task != nullptr; task = task->nextOfOwner) {
        handles.push_back(task->Handle());
    }
    std::size_t stopped = 0;
    for (const RoutineHandle handle : handles) {
        stopped += Stop(handle) ? 1 : 0;
    }
    return stopped;
}

void RoutineScheduler::StopAll() {
    std::vector<RoutineHandle> live;
    for (std::uint32_t index = 0; index < slotCount; ++index) {
        const Task& task = Slot(index);
        if (task.state == Task::State::Live) {
            live.push_back(task.Handle());
        }
    }
    for (const RoutineHandle handle : live) {
        Stop(handle);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Task* const task = Find(handle);
    return task != nullptr && task->state == Task::State::Live;
}

std::size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
    const auto owned = ownedBy.find(owner);
    std::size_t count = 0;
    if (owned != ownedBy.end()) {
        for (const Task* task = owned->second.first; task != nullptr; task = task->nextOfOwner) {
            ++count;
        }
    }
    return count;
}

RoutineHandle RoutineScheduler::Current() const {
    return current != nullptr ? current->Handle() : RoutineHandle{};
}

// ---- Running a task ----

// Runs the task's innermost frame until the task waits, ends or is stopped:
// 1. Resume the innermost frame.
// 2. It finished: free it, hand an escaped exception to its parent, go to 1 with the parent;
//    with no parent the task has ended.
// 3. It awaits a nested routine: push the child and go to 1 with it.
// 4. It waits for something else: file the task with the pass that resumes it.
// Every frame is resumed from here or from RunPass, so nesting depth never becomes C++ stack
// depth. Drive does step 1, AfterResume the rest; RunPass has its own copy of the common case.
void RoutineScheduler::Drive(Task& task) {
    Task* const outerTask = std::exchange(current, &task);
    task.running = true;
    const Routine::Handle frame = task.top;
    frame.resume();
    AfterResume(task, frame, outerTask);
}

void RoutineScheduler::AfterResume(Task& task, Routine::Handle frame, Task* outerTask) {
    const Wait wait = frame.promise().wait;
    if (wait == Wait::Done || wait == Wait::Nested) {
        Unwind(task, frame);
    }
    task.running = false;
    current = outerTask;
    if (task.state == Task::State::Live && task.top) {
        Park(task);
    } else {
        Settle(task);
    }
}

void RoutineScheduler::Unwind(Task& task, Routine::Handle frame) {
    for (;;) {
        Routine::promise_type& promise = frame.promise();
        if (frame.done()) {
            std::exception_ptr failure = std::exchange(promise.failure, {});
            if (task.HasOuter()) {
                task.top = task.rare->outer.back();
                task.rare->outer.pop_back();
            } else {
                task.top = {};
            }
            // Destroying runs the destructors of the frame's parameters, which may stop the task.
            frame.destroy();
            if (!task.top) {
                if (failure) {
                    task.Extra().failure = std::move(failure);
                }
                return;
            }
            if (failure) {
                task.top.promise().failure = std::move(failure);
            }
        } else if (promise.wait == Wait::Nested) {
            task.Extra().outer.push_back(frame);
            task.top = Routine::Handle::from_address(std::exchange(promise.on.child, nullptr));
        } else {
            return;
        }
        if (task.state != Task::State::Live) {
            return;
        }
        frame = task.top;
        frame.resume();
    }
}

// The task ended or was stopped while its code ran.
void RoutineScheduler::Settle(Task& task) {
    const void* const owner = task.owner;
    const std::exception_ptr failure =
        task.rare != nullptr ? std::exchange(task.rare->failure, {}) : nullptr;
    if (task.state != Task::State::Live) {
        DestroyFrames(task);
        Release(task);
    } else {
        End(task);
    }
    if (failure) {
        Report(owner, failure);
    }
}

inline void RoutineScheduler::Park(Task& task) {
    const Routine::promise_type& promise = task.top.promise();
    const Wait wait = promise.wait;
    const Waiter waiter{&task, task.generation, wait};
    if (wait == Wait::NextFrame || wait == Wait::Until) [[likely]] {
        nextFrameWaiters.push_back(waiter);
    } else if (wait == Wait::Seconds) {
        task.wakeTime = clock() + promise.on.seconds;
        nextFrameWaiters.push_back(waiter);
    } else if (wait == Wait::EndOfFrame) {
        endOfFrameWaiters.push_back(waiter);
    } else if (wait == Wait::FixedUpdate) {
        fixedWaiters.push_back(waiter);
    } else {
        // Only the awaitables the promise accepts can suspend a routine, and each sets its
        // kind, so this is unreachable; ending the task beats leaking it.
        Stop(task.Handle());
    }
}

// ---- The passes ----

// Resumes the waiters filed before the pass began:
// 1. Take the list; routines filed from now on (started during the pass, or waiting for
//    another kind) go to a fresh list, so none is resumed twice in one pass. (Frame waits
//    are filed apart until the next BeginFrame anyway.)
// 2. Skip entries of tasks that ended since; keep those whose time or condition has not come.
// 3. Resume the rest. One that waits for this kind again is kept in place (the common case,
//    with no filing); any other outcome goes through AfterResume.
// 4. The kept entries, then the freshly filed ones, are the list of the next pass.
template <RoutineScheduler::Pass pass>
void RoutineScheduler::RunPass() {
    constexpr Wait again = pass == Pass::Frame   ? Wait::NextFrame
                           : pass == Pass::Fixed ? Wait::FixedUpdate
                                                 : Wait::EndOfFrame;
    WaiterList& waiting = pass == Pass::Frame   ? frameWaiters
                          : pass == Pass::Fixed ? fixedWaiters
                                                : endOfFrameWaiters;
    WaiterList due;
    due.swap(spareList);
    due.swap(waiting);
    const double now = pass == Pass::Frame ? clock() : 0.0;
    Task* const outerTask = current;
    // Walked by pointer, with `kept` writing behind `next`: this is the hottest loop of the
    // frame, and this way everything it keeps across a resume fits in registers.
    Waiter* kept = due.data();
    const Waiter* const end = due.data() + due.size();
    for (const Waiter* next = due.data(); next != end; ++next) {
        Task& task = *next->task;
        // A task that ended or was stopped released its slot, which changed the generation.
        if (task.generation != next->generation) {
            continue;
        }
        if constexpr (pass == Pass::Frame) {
            if (next->wait != Wait::NextFrame) {
                current = outerTask;
                if (!IsDue(task, next->generation, now)) {
                    if (task.generation == next->generation) {
                        *kept++ = *next;
                    }
                    continue;
                }
            }
        }
        const Routine::Handle frame = task.top;
        current = &task;
        task.running = true;
        frame.resume();
        // `current` is left as it is until the next resume or the end of the pass: no other
        // code runs in between.
        if (frame.promise().wait == again && task.state == Task::State::Live) [[likely]] {
            task.running = false;
            *kept++ = *next;
            continue;
        }
        AfterResume(task, frame, outerTask);
    }
    current = outerTask;
    due.resize(static_cast<std::size_t>(kept - due.data()));
    due.insert(due.end(), waiting.begin(), waiting.end());
    waiting.clear();
    waiting.swap(due);
    spareList.swap(due);
}

// For a frame waiter that is not a plain next-frame wait: whether its time has come or its
// condition holds. A predicate that throws ends the task (its generation changes).
bool RoutineScheduler::IsDue(Task& task, std::uint32_t generation, double now) {
    const Routine::promise_type& promise = task.top.promise();
    if (promise.wait == Wait::Seconds) {
        // Game time is a sum of frame times, so a wait of a whole number of frames can land a
        // rounding step short of its time; a microsecond of slack keeps it from taking a frame
        // more, far below any frame time.
        constexpr double DUE_TOLERANCE_SECONDS = 1e-6;
        return now + DUE_TOLERANCE_SECONDS >= task.wakeTime;
    }
    if (promise.wait != Wait::Until || promise.on.predicate == nullptr || !*promise.on.predicate) {
        return true;
    }
    try {
        // The predicate may stop this task, or any other.
        return (*promise.on.predicate)() && task.IsLive(generation);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (task.IsLive(generation)) {
            const void* const owner = task.owner;
            Stop(task.Handle());
            Report(owner, failure);
        }
        return false;
    }
}

void RoutineScheduler::BeginFrame() {
    frameWaiters.insert(frameWaiters.end(), nextFrameWaiters.begin(), nextFrameWaiters.end());
    nextFrameWaiters.clear();
}

void RoutineScheduler::ResumeFixedWaiters() {
    RunPass<Pass::Fixed>();
}

void RoutineScheduler::ResumeFrameWaiters() {
    RunPass<Pass::Frame>();
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
    RunPass<Pass::EndOfFrame>();
}

// ---- Slots and owner lists ----

RoutineScheduler::Task& RoutineScheduler::Allocate(const void* owner) {
    Task* task = nullptr;
    if (!freeSlots.empty()) {
        task = &Slot(freeSlots.back());
        freeSlots.pop_back();
    } else {
        if (slotCount % blockSize == 0) {
            blocks.push_back(std::make_unique<TaskBlock>());
        }
        task = &Slot(slotCount);
        task->index = slotCount;
        ++slotCount;
    }
    task->state = Task::State::Live;
    task->owner = owner;
    const auto [owned, inserted] = ownedBy.try_emplace(owner, OwnedTasks{task, task});
    if (!inserted) {
        task->previousOfOwner = owned->second.last;
        owned->second.last->nextOfOwner = task;
        owned->second.last = task;
    }
    ++liveCount;
    return *task;
}

void RoutineScheduler::End(Task& task) {
    Unlink(task);
    --liveCount;
    task.state = Task::State::Stopped;
    Release(task);
}

// Innermost first: no frame outlives one that it is awaiting.
void RoutineScheduler::DestroyFrames(Task& task) {
    if (task.top) {
        std::exchange(task.top, {}).destroy();
    }
    while (task.HasOuter()) {
        const Routine::Handle frame = task.rare->outer.back();
        task.rare->outer.pop_back();
        frame.destroy();
    }
}

void RoutineScheduler::Release(Task& task) {
    task.owner = nullptr;
    task.state = Task::State::Free;
    ++task.generation;
    if (task.generation == 0) {
        task.generation = 1;
    }
    freeSlots.push_back(task.index);
}

void RoutineScheduler::Unlink(Task& task) {
    if (task.previousOfOwner == nullptr && task.nextOfOwner == nullptr) {
        ownedBy.erase(task.owner);
    } else {
        OwnedTasks& owned = ownedBy.at(task.owner);
        if (task.previousOfOwner != nullptr) {
            task.previousOfOwner->nextOfOwner = task.nextOfOwner;
        } else {
            owned.first = task.nextOfOwner;
        }
        if (task.nextOfOwner != nullptr) {
            task.nextOfOwner->previousOfOwner = task.previousOfOwner;
        } else {
            owned.last = task.previousOfOwner;
        }
    }
    task.previousOfOwner = nullptr;
    task.nextOfOwner = nullptr;
}

RoutineScheduler::Task& RoutineScheduler::Slot(std::uint32_t index) const {
    return blocks[index / blockSize]->at(index % blockSize);
}

RoutineScheduler::Task* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.IsNull() || handle.index >= slotCount) {
        return nullptr;
    }
    Task& task = Slot(handle.index);
    return task.generation == handle.generation ? &task : nullptr;
}

// ---- Reporting ----

void RoutineScheduler::Report(const void* owner, const std::exception_ptr& error) {
    onError(RoutineError{Describe(error), owner, error});
}

}  // namespace engine
