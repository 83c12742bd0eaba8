#include "game/data/buffer/BufferFileText.h"

#include <string>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "game/data/buffer/FileOperations.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

namespace {

std::string Line(const event::Event& event) {
    auto line = ToJson(event);
    line += TEXT_LINE_TERMINATOR;
    return line;
}

}  // namespace

BufferFileText::BufferFileText(std::int32_t limitCount, std::int32_t limitSeconds,
                               std::int32_t hardLimit, std::int32_t hardLimitRemove,
                               const engine::platform::DataFolder& dataFolder,
                               BufferContext context)
    : BufferBase(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)) {
    Init(dataFolder);
}

// 1. Parse every line; report those that do not parse.
// 2. End the file with a terminator: cut an unterminated line that did not parse, terminate one
//    that did, so the next append starts a line of its own.
// 3. Hold what parsed; anything at all forces the first flush.
void BufferFileText::Init(const engine::platform::DataFolder& dataFolder) {
    path = dataFolder.File(FILE_NAME);
    // A replacement that was killed before its rename leaves only this behind.
    std::error_code ignored;
    std::filesystem::remove(detail::TemporaryPathFor(path), ignored);

    std::size_t loaded = 0;
    dataFolder.Ensure();
    if (detail::Exists(path)) {
        std::string text;
        if (auto error = detail::ReadFile(path, text)) {
            Error(std::move(*error));
        } else {
            auto lines = ReadTextLines(text);
            for (const auto& failed : lines.Errors) {
                Error("Unable to parse line from buffer, exception: " + failed.Message +
                      ", line: " + failed.Line);
            }
            if (lines.TerminatedLength < text.size()) {
                auto error = lines.UnterminatedLineParsed
                                 ? detail::AppendToFile(path, TEXT_LINE_TERMINATOR)
                                 : detail::CutFile(path, lines.TerminatedLength);
                if (error) {
                    Error(std::move(*error));
                }
            }
            loaded = lines.Events.size();
            LoadEntries(std::move(lines.Events));
        }
    } else if (auto error = detail::CreateEmptyFile(path)) {
        Error(std::move(*error));
    }
    if (DebugEnabled()) {
        Debug("Text file buffer initialised with path: " + path.string() +
              ", previous saved entries: " + std::to_string(loaded));
    }
    RestartFlushTimer();
}

bool BufferFileText::WriteAppended(const event::Event& event) {
    if (auto error = detail::AppendToFile(path, Line(event))) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

bool BufferFileText::WriteWithoutOldest(std::int32_t count) {
    std::string content;
    const auto& entries = Entries();
    for (auto entry = entries.begin() + count; entry != entries.end(); ++entry) {
        content += Line(*entry);
    }
    if (auto error = detail::ReplaceFile(path, content)) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

bool BufferFileText::WriteEmpty() {
    if (auto error = detail::ReplaceFile(path, {})) {
        Error(std::move(*error));
        return false;
    }
    return true;
}

}  // namespace Nox::Data::Buffer
