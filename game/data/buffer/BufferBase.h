#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/buffer/BufferContext.h"
#include "game/data/buffer/IBuffer.h"

namespace Nox::Data::Buffer {

// What the four stores share: `entries`, the limits, the flush timer, the forced flush and the
// removal count. A store adds only where its copy lives, through the three Write steps, each of
// which runs before `entries` changes and leaves everything as it was when it fails.
class BufferBase : public IBuffer {
public:
    bool Add(const event::Event& event) final;
    event::EventSeq GetAll(bool clearImmediately) final;
    bool ShouldFlush() const final;
    std::int32_t NumberOfEvents() const final;
    bool Clear(std::int32_t numberOfEntries) final;
    bool CheckForceFlush() const final { return forceFlush; }
    bool ClearAll() final;
    std::int64_t RemovedFromFront() const final { return removedFromFront; }

    std::int32_t LimitCount() const { return limitCount; }
    std::int32_t LimitSeconds() const { return limitSeconds; }
    std::int32_t HardLimit() const { return hardLimit; }
    std::int32_t HardLimitRemove() const { return hardLimitRemove; }

protected:
    // Stores the four numbers and reserves room for four times `limitCount` events. A negative
    // `hardLimitRemove` is not a valid setting: it is logged as an error and read as 0.
    BufferBase(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
               std::int32_t hardLimitRemove, BufferContext context);

    // Appends `event` to the stored copy.
    virtual bool WriteAppended(const event::Event& event) = 0;
    // Makes the stored copy hold Entries() without its `count` oldest (0 <= count < size).
    virtual bool WriteWithoutOldest(std::int32_t count) = 0;
    // Makes the stored copy empty.
    virtual bool WriteEmpty() = 0;

    const std::vector<event::Event>& Entries() const { return entries; }

    // Start-up: takes the events a store loaded (oldest first); any at all force the first flush.
    void LoadEntries(std::vector<event::Event>&& loaded);
    // The last step of every start-up.
    void RestartFlushTimer() { lastContentTimestamp = Now(); }

    double Now() const;
    bool DebugEnabled() const { return static_cast<bool>(context.Debug); }
    void Debug(std::string_view message) const;
    static void Error(std::string message);

private:
    void CheckAndClearHardLimit();
    bool CheckLimit() const;
    bool CheckTime() const;

    std::int32_t limitCount;
    std::int32_t limitSeconds;
    std::int32_t hardLimit;
    std::int32_t hardLimitRemove;
    BufferContext context;
    double lastContentTimestamp = 0.0;  // game time, seconds
    std::vector<event::Event> entries;
    bool forceFlush = false;
    std::int64_t removedFromFront = 0;
};

}  // namespace Nox::Data::Buffer
