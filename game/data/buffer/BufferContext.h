#pragma once

#include <functional>
#include <string_view>

namespace Nox::Data::Buffer {

// What every store reads from its surroundings besides its own storage.
struct BufferContext {
    // Game time in seconds since the game started, read at the start of the current frame: the
    // only clock the stores use (the flush timer). Empty: the running engine's game time, or 0
    // when no engine runs.
    std::function<double()> GameTime;

    // The analytics client's debug output. Empty while that output is switched off; the stores
    // then do not even build their debug texts.
    std::function<void(std::string_view)> Debug;
};

}  // namespace Nox::Data::Buffer
