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
    : BufferFile(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {
    Init(dataFolder);
}

// 1. Read the records within the start-up limits; report those that cannot be read.
// 2. Cut a record cut short off the end, so appends land behind the last complete record (not
//    when the reading stopped early: the next write rewrites the file then).
// 3. Hold what parsed; anything at all forces the first flush.
void BufferFileBinary::Init(const engine::platform::DataFolder& dataFolder) {
    if (DebugEnabled()) {
        Debug("Initialising binary buffer with path: " + dataFolder.File(FILE_NAME).string());
    }
    std::size_t loaded = 0;
    if (auto start = OpenAtStartUp(dataFolder, FILE_NAME)) {
        auto records = ReadBinaryRecords(start->Content, StartUpLimits(*start));
        for (const auto& message : records.Errors) {
            Error("Unable to parse line from buffer, exception: " + message);
        }
        if (!records.RestUnread && records.CompleteLength < start->Content.size()) {
            if (auto error = detail::CutFile(Path(), records.CompleteLength)) {
                Error(std::move(*error));
            }
        }
        loaded = records.Events.size();
        LoadEntries(std::move(records.Events));
        FinishStartUp(records.RestUnread, loaded);
    }
    if (DebugEnabled()) {
        Debug("Binary file buffer initialised with path: " + Path().string() +
              ", previous saved entries: " + std::to_string(loaded));
    }
    RestartFlushTimer();
}

void BufferFileBinary::Encode(const event::Event& event, std::string& out) const {
    AppendBinaryRecord(event, out);
}

}  // namespace Nox::Data::Buffer
