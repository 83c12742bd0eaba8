#pragma once

#include <cstdint>

#include "game/data/buffer/BufferBase.h"

namespace Nox::Data::Buffer {

// The store that keeps its events in memory only: nothing survives a restart, and its writes
// never fail.
class BufferMemory final : public BufferBase {
public:
    BufferMemory(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                 std::int32_t hardLimitRemove, BufferContext context = {});

private:
    void Init();
    bool WriteAppended(const event::Event& event) override;
    bool WriteWithoutOldest(std::int32_t count) override;
    bool WriteEmpty() override;
};

}  // namespace Nox::Data::Buffer
