// The preference buffer's reader on arbitrary text. Properties: each parsed piece keeps its
// stored text, and the kept texts joined again (what the store writes back after dropping the
// pieces that failed) read back as the same events without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/buffer/StoredFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Nox::Data::Buffer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto pieces = ReadPrefsText(text);
    if (pieces.Events.size() != pieces.Texts.size()) {
        std::abort();
    }
    std::string kept;
    for (std::size_t i = 0; i < pieces.Texts.size(); ++i) {
        if (i > 0) {
            kept += PREFS_SEPARATOR;
        }
        kept += pieces.Texts[i];
    }
    const auto again = ReadPrefsText(kept);
    if (again.Texts != pieces.Texts || !again.Errors.empty()) {
        std::abort();
    }
    return 0;
}
