/*
 * Keeps a file on disk in step with the events held in memory, whichever stored form the concrete
 * store uses. Start-up opens the file, has the store parse it and passes the result to BufferBase;
 * after that, the write steps either append one stored form or build the whole content and swap it
 * in through Rewrite. The flag rewriteOnNextWrite links the two phases: start-up sets it when an
 * append would not leave a usable file, and a successful Rewrite clears it.
 */
#include "game/data/buffer/BufferFile.h"

#include <algorithm>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "game/data/buffer/FileOperations.h"

namespace Nox::Data::Buffer {

BufferFile::BufferFile(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                       std::int32_t hardLimitRemove, BufferContext context)
    : BufferBase(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {}

void BufferFile::StartUp(const engine::platform::DataFolder& dataFolder, const char* fileName,
                         const char* kind) {
    std::size_t loaded = 0;
    if (auto start = OpenAtStartUp(dataFolder, fileName)) {
        StartUpRead read = ReadAtStartUp(*start);
        loaded = read.Events.size();
        LoadEntries(std::move(read.Events));
        FinishStartUp(read.RestUnread, loaded);
    }
    if (DebugEnabled()) {
        Debug(std::string(kind) + " file buffer initialised with path: " + path.string() +
              ", previous saved entries: " + std::to_string(loaded));
    }
    RestartFlushTimer();
}

template <class Form>
FileStore<Form>::FileStore(std::int32_t limitCount, std::int32_t limitSeconds,
                           std::int32_t hardLimit, std::int32_t hardLimitRemove,
                           const engine::platform::DataFolder& dataFolder, BufferContext context)
    : BufferFile(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {
    // Decided at compile time: TextForm has no opening line, so its branch is dropped instead of
    // building a string from a null pointer.
    if constexpr (Form::OPENING_DEBUG_LINE != nullptr) {
        if (DebugEnabled()) {
            Debug(std::string(Form::OPENING_DEBUG_LINE) + dataFolder.File(FILE_NAME).string());
        }
    }
    // StartUp calls the pure virtual ReadAtStartUp, so it must run from this constructor's body,
    // where the FileStore overrides are in force; BufferFile's own constructor could not reach
    // them.
    StartUp(dataFolder, FILE_NAME, Form::KIND);
}

template class FileStore<BinaryForm>;
template class FileStore<TextForm>;

std::optional<BufferFile::StartUpContent> BufferFile::OpenAtStartUp(
    const engine::platform::DataFolder& dataFolder, const char* fileName) {
    path = dataFolder.File(fileName);
    // A replacement that was killed before its rename leaves only this behind.
    std::error_code ignored;
    std::filesystem::remove(detail::TemporaryPathFor(path), ignored);

    dataFolder.Ensure();
    if (!detail::Exists(path)) {
        if (auto error = detail::CreateEmptyFile(path)) {
            Error(std::move(*error));
        }
        return std::nullopt;
    }
    auto start = detail::ReadFileStart(path, MAX_START_UP_BYTES);
    if (start.Error) {
        // Something other than a regular file holds no stored events; the next write puts a
        // file in its place. A regular file that cannot be read is never written over.
        rewriteOnNextWrite = start.NotRegular;
        Error(std::move(*start.Error));
        return std::nullopt;
    }
    return StartUpContent{std::move(start.Content), start.Whole};
}

ReadLimits BufferFile::StartUpLimits(const StartUpContent& start) const {
    ReadLimits limits;
    // The floor of 1 keeps a negative from turning into a huge size in the cast: a hard limit of
    // -1 or 0 reads at most one event, 500 reads up to 500.
    limits.MaxEvents = static_cast<std::size_t>(std::max(HardLimit(), 1));
    limits.InputIsWhole = start.Whole;
    return limits;
}

void BufferFile::FinishStartUp(bool restUnread, std::size_t loaded) {
    if (!restUnread) {
        return;
    }
    rewriteOnNextWrite = true;
    Error(path.string() + " holds more than start-up reads (" +
          std::to_string(std::max(HardLimit(), 1)) + " events or " +
          std::to_string(MAX_START_UP_BYTES) + " bytes): what follows the first " +
          std::to_string(loaded) + " events is not read, and the next write drops it");
}

bool BufferFile::WriteAppended(const event::Event& event) {
    if (rewriteOnNextWrite) {
        // The new event is not in Entries() yet, so it goes in as the extra one behind the held
        // events.
        return Rewrite(0, &event);
    }
    std::string stored;
    Encode(event, stored);
    if (auto error = detail::AppendToFile(path, stored)) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

bool BufferFile::WriteWithoutOldest(std::int32_t count) {
    // With five held events and a count of 2, the events at indexes 2 to 4 are written.
    return Rewrite(static_cast<std::size_t>(count), nullptr);
}

bool BufferFile::WriteEmpty() {
    // Starting at the end leaves nothing to encode, so an empty file takes the old one's place.
    return Rewrite(Entries().size(), nullptr);
}

bool BufferFile::Rewrite(std::size_t first, const event::Event* extra) {
    std::string content;
    const auto& entries = Entries();
    for (auto entry = entries.begin() + static_cast<std::ptrdiff_t>(first); entry != entries.end();
         ++entry) {
        Encode(*entry, content);
    }
    if (extra != nullptr) {
        Encode(*extra, content);
    }
    if (auto error = detail::ReplaceFile(path, content)) {
        Error(std::move(*error));
        return false;
    }
    // Reached only once the replacement is in place; after a failure the flag keeps its value, so
    // a pending rewrite is tried again by the next write.
    rewriteOnNextWrite = false;
    return true;
}

}  // namespace Nox::Data::Buffer
