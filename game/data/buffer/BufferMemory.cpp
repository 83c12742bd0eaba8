/*
 * Fills in the three write steps with ones that only report success, because the event list in
 * BufferBase is the sole copy.
 */
#include "game/data/buffer/BufferMemory.h"

#include <utility>

namespace Nox::Data::Buffer {

BufferMemory::BufferMemory(std::int32_t limitCount, std::int32_t limitSeconds,
                           std::int32_t hardLimit, std::int32_t hardLimitRemove,
                           BufferContext context)
    : BufferBase(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {
    Init();
}

void BufferMemory::Init() {
    Debug("Memory buffer initialised.");
    // With nothing to load, no first flush is forced, and the time limit counts from here.
    RestartFlushTimer();
}

bool BufferMemory::WriteAppended(const event::Event& /*event*/) {
    return true;
}

bool BufferMemory::WriteWithoutOldest(std::int32_t /*count*/) {
    return true;
}

bool BufferMemory::WriteEmpty() {
    return true;
}

}  // namespace Nox::Data::Buffer
