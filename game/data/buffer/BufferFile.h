#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/data/buffer/BufferBase.h"
#include "game/data/buffer/StoredFormats.h"

namespace engine::platform {
class DataFolder;
}

namespace Nox::Data::Buffer {

// What the two file stores share: the file's path, the start-up read, and the writes, all made
// of one stored form of an event (a binary record, a JSON line).
//
// Start-up opens only a regular file, without waiting, and reads no more than the hard limit's
// worth of events or MAX_START_UP_BYTES, whichever ends first. What it leaves unread, and
// anything other than a regular file in the file's place, is reported; the file is then left
// untouched until the store's next write, which writes the whole file anew with exactly the
// held events (so the unread rest goes, and nothing appended ever sits behind it).
class BufferFile : public BufferBase {
public:
    // The most that start-up reads of a file, bytes.
    static constexpr std::size_t MAX_START_UP_BYTES = std::size_t{4} << 20;

    // Full path of the file.
    const std::filesystem::path& Path() const { return path; }

protected:
    BufferFile(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
               std::int32_t hardLimitRemove, BufferContext context);

    // The start of the file's content, as start-up read it.
    struct StartUpContent {
        std::string Content;
        bool Whole = true;  // false when the file holds more than Content
    };

    // What a store read of the start of its file.
    struct StartUpRead {
        std::vector<event::Event> Events;  // what parsed, in file order
        bool RestUnread = false;           // the reading stopped before the content's end
    };

    // Start-up, called by the store's constructor: opens the file (OpenAtStartUp), lets the store
    // read it (ReadAtStartUp), holds what parsed, reports what was left unread (FinishStartUp)
    // and starts the flush timer, so anything held forces the first flush. `kind` names the
    // store in the debug line.
    void StartUp(const engine::platform::DataFolder& dataFolder, const char* fileName,
                 const char* kind);

    // Start-up, first steps: sets the path to `fileName` in `dataFolder`, removes what a killed
    // replacement left beside it, and makes the folder. Returns the start of the file's content
    // for the store to read; nothing when there was no file (an empty one is made) or it could
    // not be read (reported; a file that is not regular is left for the next write).
    std::optional<StartUpContent> OpenAtStartUp(const engine::platform::DataFolder& dataFolder,
                                                const char* fileName);
    // How far the store reads the content that OpenAtStartUp returned.
    ReadLimits StartUpLimits(const StartUpContent& start) const;
    // After reading: `restUnread` reports what was left and makes the next write a rewrite.
    void FinishStartUp(bool restUnread, std::size_t loaded);

    // Reads the stored forms in `start` within StartUpLimits, reports those that cannot be read,
    // and, unless the reading stopped early, mends the file's end so that the next append lands
    // behind the last complete stored form.
    virtual StartUpRead ReadAtStartUp(const StartUpContent& start) = 0;
    // Appends the stored form of `event` to `out`.
    virtual void Encode(const event::Event& event, std::string& out) const = 0;

private:
    bool WriteAppended(const event::Event& event) final;
    bool WriteWithoutOldest(std::int32_t count) final;
    bool WriteEmpty() final;
    // Replaces the file by the stored forms of the held events from `first` on, then `extra`.
    bool Rewrite(std::size_t first, const event::Event* extra);

    std::filesystem::path path;
    // The file holds more, or other, than the held events: the next write rewrites it whole.
    bool rewriteOnNextWrite = false;
};

// The two stored forms of a file store: the file each is kept in, the store's name in its debug
// lines, and the debug line (followed by the path) that opens its start-up, if any.
struct BinaryForm {
    static constexpr const char* FILE_NAME = "NoxDataBuffer.bin";
    static constexpr const char* KIND = "Binary";
    static constexpr const char* OPENING_DEBUG_LINE = "Initialising binary buffer with path: ";
};
struct TextForm {
    static constexpr const char* FILE_NAME = "NoxDataBuffer.txt";
    static constexpr const char* KIND = "Text";
    static constexpr const char* OPENING_DEBUG_LINE = nullptr;
};

// A file store of one stored form: BufferFileBinary and BufferFileText (their headers describe
// the forms). How each reads and writes its form is in BufferFileBinary.cpp and BufferFileText.cpp.
template <class Form>
class FileStore final : public BufferFile {
public:
    static constexpr const char* FILE_NAME = Form::FILE_NAME;

    // Loads the file in `dataFolder`, creating the folder and an empty file when they are missing.
    FileStore(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
              std::int32_t hardLimitRemove, const engine::platform::DataFolder& dataFolder,
              BufferContext context = {});

private:
    StartUpRead ReadAtStartUp(const StartUpContent& start) override;
    void Encode(const event::Event& event, std::string& out) const override;
};

template <>
BufferFile::StartUpRead FileStore<BinaryForm>::ReadAtStartUp(const StartUpContent& start);
template <>
void FileStore<BinaryForm>::Encode(const event::Event& event, std::string& out) const;
template <>
BufferFile::StartUpRead FileStore<TextForm>::ReadAtStartUp(const StartUpContent& start);
template <>
void FileStore<TextForm>::Encode(const event::Event& event, std::string& out) const;

extern template class FileStore<BinaryForm>;
extern template class FileStore<TextForm>;

}  // namespace Nox::Data::Buffer
