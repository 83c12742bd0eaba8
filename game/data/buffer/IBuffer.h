#pragma once

#include <cstdint>

#include "game/data/event.pb.h"

namespace Nox::Data::Buffer {

// Where the analytics sender keeps finished events between posts, oldest first.
//
// New events are always appended at the end; removals always take from the front. Every store
// keeps `entries` (what NumberOfEvents and GetAll see) and its stored copy holding the same events
// in the same order, so what a restart loads is what the running store held.
//
// Posting rhythm (the sender's side):
//   Add each event; when ShouldFlush answers true, GetAll(false), post the EventSeq, and once the
//   collector has accepted it remove exactly the events that were posted (see "In-flight posts").
//
// In-flight posts. While a post is in flight the buffer may lose events from its front without
// the sender asking: Add applies the hard limit before it appends. Removing the posted count
// after success would then remove events that were never sent. RemovedFromFront() counts every
// event that ever left the front (through Clear, ClearAll, GetAll(true) and the hard limit), and
// BatchEnd / BatchRemaining turn it into the count to remove:
//
//     const auto batchEnd = buffer.BatchEnd();            // when taking out with GetAll(false)
//     ...the post succeeds...
//     const auto sent = buffer.BatchRemaining(batchEnd);  // posted events still held in front
//     if (sent > 0) { buffer.Clear(sent); }
//
// Events added after the take-out sit behind batchEnd and are never removed by it; posted events
// that the hard limit already dropped are not counted twice.
//
// Write failures. A store whose stored copy cannot be written (a full disk, a missing folder)
// logs the error to the engine's error log and leaves both `entries` and the stored copy as they
// were before the call; the call then returns false. The hard limit inside Add counts as its own
// step: events it dropped stay dropped when the append that follows fails.
//
// All calls run on the main thread; no store locks.
class IBuffer {
public:
    virtual ~IBuffer() = default;

    // Applies the hard limit, then appends `event` to the stored copy and to `entries`. False
    // when the stored copy could not be written; the event is then not held.
    virtual bool Add(const event::Event& event) = 0;

    // Clears the forced flush and returns every held event, oldest first, as a new EventSeq
    // (timeSent not set). With `clearImmediately` the store is emptied afterwards (ClearAll); if
    // that write fails, the events stay held as well as returned.
    virtual event::EventSeq GetAll(bool clearImmediately) = 0;

    // True when a post is due: a forced flush is pending; or at least one and at least
    // `limitCount` events are held; or `limitSeconds` of game time have passed since the flush
    // timer last restarted (inclusive; the timer restarts at start-up and at every Clear that
    // leaves events behind, never on Add).
    virtual bool ShouldFlush() const = 0;

    virtual std::int32_t NumberOfEvents() const = 0;

    // Removes the `numberOfEntries` oldest events and restarts the flush timer. When that is at
    // least NumberOfEvents() it empties the store (ClearAll) and the timer keeps running. A
    // negative count removes nothing. False when the stored copy could not be written.
    virtual bool Clear(std::int32_t numberOfEntries) = 0;

    // True from start-up until the next GetAll when events were left over from an earlier run.
    virtual bool CheckForceFlush() const = 0;

    // Empties `entries` and the stored copy. False when the stored copy could not be written.
    virtual bool ClearAll() = 0;

    // How many events have left the front of this store since it was made, by any removal.
    virtual std::int64_t RemovedFromFront() const = 0;

    // The position just behind the newest held event, in the same count as RemovedFromFront:
    // what a sender remembers as the end of the batch it takes out now.
    std::int64_t BatchEnd() const { return RemovedFromFront() + NumberOfEvents(); }

    // How many of the events before `batchEnd` (an earlier BatchEnd()) are still held at the
    // front: the count to Clear once those events are posted.
    std::int32_t BatchRemaining(std::int64_t batchEnd) const {
        const auto remaining = batchEnd - RemovedFromFront();
        return remaining > 0 ? static_cast<std::int32_t>(remaining) : 0;
    }
};

}  // namespace Nox::Data::Buffer
