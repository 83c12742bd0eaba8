#include "game/data/buffer/StoredFormats.h"

#include <algorithm>
#include <climits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include "engine/core/JsonDepth.h"

namespace Nox::Data::Buffer {

namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\r\f\v";
constexpr std::size_t MAX_VARINT_BYTES = 10;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ToJson(const google::protobuf::Message& message) {
    // The default options give the one-line form with declared names; printing cannot fail for
    // this schema (it has no Any, map or enum fields), so the status carries nothing to act on.
    std::string printed;
    (void)google::protobuf::util::MessageToJsonString(message, &printed);
    // '#' can only stand inside a string here (names, numbers and punctuation never hold one),
    // where the escape reads back as the same character. No backslash of the printed text can
    // pair with the escape's own: every one already belongs to an escape of its own.
    std::string json;
    json.reserve(printed.size());
    for (const char c : printed) {
        if (c == '#') {
            json += HASH_ESCAPE;
        } else {
            json += c;
        }
    }
    return json;
}

JsonEvent ParseEventJson(std::string_view json) {
    JsonEvent result;
    // No event nests anywhere near this deep; the parser never sees text that does (it would
    // read some of it, nested empty arrays say, as an empty event).
    if (engine::JsonNestsDeeperThan(json)) {
        result.Error = "the JSON nests deeper than " + std::to_string(engine::MAX_JSON_DEPTH) +
                       " levels of objects and arrays";
        return result;
    }
    // A failure comes back in the result; the library's own message on standard error would only
    // repeat it.
    const google::protobuf::LogSilencer quiet;
    event::Event parsed;
    const auto status = google::protobuf::util::JsonStringToMessage(
        google::protobuf::StringPiece(json.data(), json.size()), &parsed);
    if (status.ok()) {
        result.Event = std::move(parsed);
    } else {
        result.Error = std::string(status.message());
    }
    return result;
}

void AppendBinaryRecord(const event::Event& event, std::string& out) {
    const auto size = event.ByteSizeLong();
    const auto start = out.size();
    const auto prefixSize =
        google::protobuf::io::CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(size));
    out.resize(start + prefixSize + size);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
    target = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
        static_cast<std::uint32_t>(size), target);
    event.SerializeWithCachedSizesToArray(target);
}

BinaryRecords ReadBinaryRecords(std::string_view bytes, ReadLimits limits) {
    // Failures come back in the result; the library's own messages on standard error (invalid
    // UTF-8 in a string field, say) would only repeat them.
    const google::protobuf::LogSilencer quiet;
    BinaryRecords result;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t position = 0;
    while (position < bytes.size()) {
        if (result.Events.size() >= limits.MaxEvents) {
            result.RestUnread = true;
            break;
        }
        const auto left = bytes.size() - position;
        // A stream per record keeps the library's total-bytes limit (2 GB) per record rather
        // than per file.
        google::protobuf::io::CodedInputStream input(
            data + position, static_cast<int>(std::min<std::size_t>(left, INT_MAX)));
        std::uint32_t length = 0;
        if (!input.ReadVarint32(&length)) {
            // A varint takes at most ten bytes: with fewer left, the input's end may have cut it.
            if (!limits.InputIsWhole && left < MAX_VARINT_BYTES) {
                result.RestUnread = true;
                break;
            }
            result.Errors.push_back("the length prefix at byte " + std::to_string(position) +
                                    " is cut short or malformed");
            break;
        }
        const auto prefixSize = static_cast<std::size_t>(input.CurrentPosition());
        if (length > left - prefixSize) {
            if (!limits.InputIsWhole) {
                result.RestUnread = true;
                break;
            }
            result.Errors.push_back("the record at byte " + std::to_string(position) +
                                    " is cut short: " + std::to_string(length) +
                                    " bytes declared, " + std::to_string(left - prefixSize) +
                                    " left");
            break;
        }
        event::Event parsed;
        if (parsed.ParseFromArray(data + position + prefixSize, static_cast<int>(length))) {
            result.Events.push_back(std::move(parsed));
        } else {
            result.Errors.push_back("the record of " + std::to_string(length) + " bytes at byte " +
                                    std::to_string(position) + " is not a valid event.Event");
        }
        position += prefixSize + length;
        result.CompleteLength = position;
    }
    if (!limits.InputIsWhole) {
        result.RestUnread = true;
    }
    return result;
}

TextLines ReadTextLines(std::string_view text, ReadLimits limits) {
    TextLines result;
    std::size_t position = 0;
    while (position < text.size()) {
        if (result.Events.size() >= limits.MaxEvents) {
            result.RestUnread = true;
            break;
        }
        const auto end = text.find(TEXT_LINE_TERMINATOR, position);
        const bool terminated = end != std::string_view::npos;
        if (!terminated && !limits.InputIsWhole) {
            break;
        }
        const auto line =
            text.substr(position, terminated ? end - position : std::string_view::npos);
        auto parsed = ParseEventJson(line);
        const bool parsedOk = parsed.Event.has_value();
        if (parsedOk) {
            result.Events.push_back(std::move(*parsed.Event));
        } else {
            result.Errors.push_back({std::move(parsed.Error), std::string(line)});
        }
        if (!terminated) {
            result.UnterminatedLineParsed = parsedOk;
            break;
        }
        position = end + TEXT_LINE_TERMINATOR.size();
        result.TerminatedLength = position;
    }
    if (!limits.InputIsWhole) {
        result.RestUnread = true;
    }
    return result;
}

PrefsPieces ReadPrefsText(std::string_view text) {
    PrefsPieces result;
    if (text.empty()) {
        return result;
    }
    std::size_t position = 0;
    while (true) {
        const auto end = text.find(PREFS_SEPARATOR, position);
        const auto piece = text.substr(
            position, end == std::string_view::npos ? std::string_view::npos : end - position);
        auto parsed = ParseEventJson(Trim(piece));
        if (parsed.Event) {
            result.Events.push_back(std::move(*parsed.Event));
            result.Texts.emplace_back(piece);
        } else {
            result.Errors.push_back({std::move(parsed.Error), std::string(piece)});
        }
        if (end == std::string_view::npos) {
            break;
        }
        position = end + PREFS_SEPARATOR.size();
    }
    return result;
}

}  // namespace Nox::Data::Buffer
