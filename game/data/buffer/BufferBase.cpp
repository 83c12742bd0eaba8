/*
 * Keeps events in memory, oldest first, until they are handed over as one sequence. Adding and
 * clearing call their write step first and change the list only if it succeeds, so a failed write
 * leaves the entries as that step found them. ShouldFlush answers yes after stored events were
 * loaded, at the count limit or after the time limit. GetAll copies the entries out and can clear
 * them as well.
 */
#include "game/data/buffer/BufferBase.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

namespace {

// Room reserved in advance is a guess at the working size, not a limit; a configuration with a
// huge `limitCount` must not turn into a huge allocation at start-up.
constexpr std::int64_t MAX_RESERVED_ENTRIES = 1 << 16;

std::int32_t ValidHardLimitRemove(std::int32_t hardLimitRemove) {
    if (hardLimitRemove < 0) {
        engine::Log::Error("Buffer hardLimitRemove is negative (" +
                           std::to_string(hardLimitRemove) + "), using 0");
        return 0;
    }
    return hardLimitRemove;
}

}  // namespace

BufferBase::BufferBase(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                       std::int32_t hardLimitRemove, BufferContext context)
    : limitCount(limitCount),
      limitSeconds(limitSeconds),
      hardLimit(hardLimit),
      hardLimitRemove(ValidHardLimitRemove(hardLimitRemove)),
      context(std::move(context)) {
    const auto reserved =
        std::clamp<std::int64_t>(std::int64_t{4} * limitCount, 0, MAX_RESERVED_ENTRIES);
    entries.reserve(static_cast<std::size_t>(reserved));
}

bool BufferBase::Add(const event::Event& event) {
    CheckAndClearHardLimit();
    if (!WriteAppended(event)) {
        return false;
    }
    entries.push_back(event);
    return true;
}

event::EventSeq BufferBase::GetAll(bool clearImmediately) {
    // Reset even when the entries are kept, so loaded events force a flush only until the next
    // GetAll.
    forceFlush = false;
    event::EventSeq sequence;
    sequence.mutable_events()->Reserve(static_cast<int>(entries.size()));
    for (const auto& entry : entries) {
        if (DebugEnabled()) {
            Debug("Adding event string: " + ToJson(entry));
        }
        *sequence.add_events() = entry;
    }
    if (clearImmediately) {
        ClearAll();
    }
    return sequence;
}

bool BufferBase::ShouldFlush() const {
    return forceFlush || CheckLimit() || CheckTime();
}

std::int32_t BufferBase::NumberOfEvents() const {
    return static_cast<std::int32_t>(entries.size());
}

bool BufferBase::Clear(std::int32_t numberOfEntries) {
    const auto count = std::max<std::int32_t>(numberOfEntries, 0);
    // Asking for as many entries as are held, or more, becomes a full clear, so the erase below
    // stays within the list.
    if (count >= NumberOfEvents()) {
        return ClearAll();
    }
    if (!WriteWithoutOldest(count)) {
        return false;
    }
    entries.erase(entries.begin(), std::next(entries.begin(), count));
    removedFromFront += count;
    // Restarts the interval that CheckTime measures.
    lastContentTimestamp = Now();
    return true;
}

bool BufferBase::ClearAll() {
    if (!WriteEmpty()) {
        return false;
    }
    removedFromFront += NumberOfEvents();
    entries.clear();
    return true;
}

void BufferBase::LoadEntries(std::vector<event::Event>&& loaded) {
    if (loaded.empty()) {
        return;
    }
    // Loaded events should go out without waiting for the count or time limit.
    forceFlush = true;
    entries.insert(entries.end(), std::make_move_iterator(loaded.begin()),
                   std::make_move_iterator(loaded.end()));
}

double BufferBase::Now() const {
    if (context.GameTime) {
        return context.GameTime();
    }
    const auto* running = engine::Engine::CurrentOrNull();
    return running != nullptr ? running->Time().Time() : 0.0;
}

void BufferBase::Debug(std::string_view message) const {
    if (context.Debug) {
        context.Debug(message);
    }
}

void BufferBase::Error(std::string message) {
    engine::Log::Error(std::move(message));
}

void BufferBase::CheckAndClearHardLimit() {
    const auto count = NumberOfEvents();
    if (count < hardLimit) {
        return;
    }
    if (DebugEnabled()) {
        Debug(
            "The hard limit was hit, removing entries from the buffer. Current number of "
            "entries (before clearing): " +
            std::to_string(count) + ", Limit: " + std::to_string(hardLimit) +
            ", Clearing number of entries (oldest first): " + std::to_string(hardLimitRemove));
    }
    // Runs before the new event is appended: with a limit of 500 and 100 to remove, adding to 500
    // entries drops to 400 and then ends at 401.
    Clear(hardLimitRemove);
}

bool BufferBase::CheckLimit() const {
    const auto count = NumberOfEvents();
    // The first test stops a limitCount of zero or less from requesting a flush of an empty
    // buffer.
    return count >= 1 && count >= limitCount;
}

bool BufferBase::CheckTime() const {
    return Now() - lastContentTimestamp >= static_cast<double>(limitSeconds);
}

}  // namespace Nox::Data::Buffer
