#include "game/data/buffer/BufferFileBinary.h"

#include <string>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "game/data/buffer/FileOperations.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

// 1. Read the records within the start-up limits; report those that cannot be read.
// 2. Cut a record cut short off the end, so appends land behind the last complete record (not
//    when the reading stopped early: the next write rewrites the file then).
template <>
BufferFile::StartUpRead FileStore<BinaryForm>::ReadAtStartUp(const StartUpContent& start) {
    auto records = ReadBinaryRecords(start.Content, StartUpLimits(start));
    for (const auto& message : records.Errors) {
        Error("Unable to parse line from buffer, exception: " + message);
    }
    if (!records.RestUnread && records.CompleteLength < start.Content.size()) {
        if (auto error = detail::CutFile(Path(), records.CompleteLength)) {
            Error(std::move(*error));
        }
    }
    return {std::move(records.Events), records.RestUnread};
}

template <>
void FileStore<BinaryForm>::Encode(const event::Event& event, std::string& out) const {
    AppendBinaryRecord(event, out);
}

}  // namespace Nox::Data::Buffer
