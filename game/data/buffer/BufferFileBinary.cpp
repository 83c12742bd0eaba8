#include "game/data/buffer/BufferFileBinary.h"

#include <string>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "game/data/buffer/FileOperations.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

BufferFileBinary::BufferFileBinary(std::int32_t limitCount, std::int32_t limitSeconds,
                                   std::int32_t hardLimit, std::int32_t hardLimitRemove,
                                   const engine::platform::DataFolder& dataFolder,
                                   BufferContext context)
    : BufferBase(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {
    Init(dataFolder);
}

// 1. Read every record; report those that cannot be read.
// 2. Cut a record cut short off the end, so appends land behind the last complete record.
// 3. Hold what parsed; anything at all forces the first flush.
void BufferFileBinary::Init(const engine::platform::DataFolder& dataFolder) {
    path = dataFolder.File(FILE_NAME);
    if (DebugEnabled()) {
        Debug("Initialising binary buffer with path: " + path.string());
    }
    // A replacement that was killed before its rename leaves only this behind.
    std::error_code ignored;
    std::filesystem::remove(detail::TemporaryPathFor(path), ignored);

    std::size_t loaded = 0;
    dataFolder.Ensure();
    if (detail::Exists(path)) {
        std::string bytes;
        if (auto error = detail::ReadFile(path, bytes)) {
            Error(std::move(*error));
        } else {
            auto records = ReadBinaryRecords(bytes);
            for (const auto& message : records.Errors) {
                Error("Unable to parse line from buffer, exception: " + message);
            }
            if (records.CompleteLength < bytes.size()) {
                if (auto error = detail::CutFile(path, records.CompleteLength)) {
                    Error(std::move(*error));
                }
            }
            loaded = records.Events.size();
            LoadEntries(std::move(records.Events));
        }
    } else if (auto error = detail::CreateEmptyFile(path)) {
        Error(std::move(*error));
    }
    if (DebugEnabled()) {
        Debug("Binary file buffer initialised with path: " + path.string() +
              ", previous saved entries: " + std::to_string(loaded));
    }
    RestartFlushTimer();
}

bool BufferFileBinary::WriteAppended(const event::Event& event) {
    std::string record;
    AppendBinaryRecord(event, record);
    if (auto error = detail::AppendToFile(path, record)) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

bool BufferFileBinary::WriteWithoutOldest(std::int32_t count) {
    std::string content;
    const auto& entries = Entries();
    for (auto entry = entries.begin() + count; entry != entries.end(); ++entry) {
        AppendBinaryRecord(*entry, content);
    }
    if (auto error = detail::ReplaceFile(path, content)) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

bool BufferFileBinary::WriteEmpty() {
    if (auto error = detail::ReplaceFile(path, {})) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

}  // namespace Nox::Data::Buffer
