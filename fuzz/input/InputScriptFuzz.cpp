// Arbitrary text fed to the input-script parser: it must never throw or crash, and every entry it
// keeps must be playable: a finite time, not negative, in order.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::input::InputScript script = engine::input::ParseInputScript(text);
    double previous = 0.0;
    for (const auto& entry : script.Entries) {
        // Kept entries are playable and in time order.
        if (!std::isfinite(entry.At) || entry.At < previous) {
            std::abort();
        }
        previous = entry.At;
    }
    return 0;
}
