#include "game/data/buffer/BufferFileText.h"

#include <string>
#include <utility>

#include "game/data/buffer/FileOperations.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

// 1. Parse the lines within the start-up limits; report those that do not parse.
// 2. End the file with a terminator: cut an unterminated line that did not parse, terminate one
//    that did, so the next append starts a line of its own (not when the reading stopped early:
//    the next write rewrites the file then).
template <>
BufferFile::StartUpRead FileStore<TextForm>::ReadAtStartUp(const StartUpContent& start) {
    const auto& text = start.Content;
    auto lines = ReadTextLines(text, StartUpLimits(start));
    for (const auto& failed : lines.Errors) {
        Error("Unable to parse line from buffer, exception: " + failed.Message +
              ", line: " + failed.Line);
    }
    if (!lines.RestUnread && lines.TerminatedLength < text.size()) {
        auto error = lines.UnterminatedLineParsed
                         ? detail::AppendToFile(Path(), TEXT_LINE_TERMINATOR)
                         : detail::CutFile(Path(), lines.TerminatedLength);
        if (error) {
            Error(std::move(*error));
        }
    }
    return {std::move(lines.Events), lines.RestUnread};
}

template <>
void FileStore<TextForm>::Encode(const event::Event& event, std::string& out) const {
    out += ToJson(event);
    out += TEXT_LINE_TERMINATOR;
}

}  // namespace Nox::Data::Buffer
