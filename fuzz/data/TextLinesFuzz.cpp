// The text buffer file's reader on arbitrary text. Properties: it never reads past the input,
// every line is either an event or an error, and the events it returns, written out again as
// lines, read back whole and without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/buffer/StoredFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Nox::Data::Buffer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = ReadTextLines(text);
    if (lines.TerminatedLength > size) {
        std::abort();
    }
    std::string written;
    for (const auto& event : lines.Events) {
        written += ToJson(event);
        written += TEXT_LINE_TERMINATOR;
    }
    const auto again = ReadTextLines(written);
    if (again.Events.size() != lines.Events.size() || !again.Errors.empty()) {
        std::abort();
    }
    return 0;
}
