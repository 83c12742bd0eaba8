// The binary buffer file's reader on arbitrary bytes. Properties: it never reads past the input,
// and the events it returns, written out again, read back whole and without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/buffer/StoredFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Nox::Data::Buffer;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto records = ReadBinaryRecords(bytes);
    if (records.CompleteLength > size) {
        std::abort();
    }
    std::string written;
    for (const auto& event : records.Events) {
        AppendBinaryRecord(event, written);
    }
    const auto again = ReadBinaryRecords(written);
    if (again.Events.size() != records.Events.size() || !again.Errors.empty() ||
        again.CompleteLength != written.size()) {
        std::abort();
    }
    return 0;
}
