#pragma once

// The three forms in which the buffers keep events on the device, as pure functions over bytes
// and text, so the stores, their tests and the fuzz targets share one reader per form.
//
//   binary   records with no header or trailer; each record is the length of one encoded Event as
//            a base-128 varint followed by that many bytes of the Event's binary encoding
//   text     one Event per line in the protocol-buffer JSON mapping, each line ended by "\n"
//   prefs    the JSON forms of the events joined by "#!#", nothing before the first or after the
//            last; the empty text when there is no event. The JSON forms hold no '#' (ToJson
//            writes it as \u0023), so no event's own text can form a separator; text stored
//            before that holds '#' as is and reads the same wherever it forms no separator
//
// Readers never fail as a whole: a piece that cannot be read is described in `Errors` and the
// rest is read on. None of them throws or logs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/event.pb.h"

namespace Nox::Data::Buffer {

// Separator of the prefs form. ToJson never writes '#', so a separator never stands inside an
// event's text.
inline constexpr std::string_view PREFS_SEPARATOR = "#!#";

// How ToJson writes '#' inside a string.
inline constexpr std::string_view HASH_ESCAPE = "\\u0023";

// Line terminator of the text form.
inline constexpr std::string_view TEXT_LINE_TERMINATOR = "\n";

// ---- One event -------------------------------------------------------------------------------

// The message in the library's proto3 JSON mapping on one line: declared field names, default
// values left out, int64 as quoted decimal text, no white space, and '#' written as \u0023
// (it parses back as '#').
std::string ToJson(const google::protobuf::Message& message);

// An Event parsed from its JSON form, or the parser's message. Text that nests objects and
// arrays deeper than engine::MAX_JSON_DEPTH is refused unparsed, whatever else it holds.
struct JsonEvent {
    std::optional<event::Event> Event;
    std::string Error;
};
JsonEvent ParseEventJson(std::string_view json);

// Appends one binary record (varint length, then the encoded event) to `out`.
void AppendBinaryRecord(const event::Event& event, std::string& out);

// Where the readers of the file forms stop, besides the end of their input.
struct ReadLimits {
    // Reading stops once this many events are read.
    std::size_t MaxEvents = SIZE_MAX;
    // False when the input is only the start of longer stored data: a record or line that the
    // input's end cuts short is then not damaged, only unread.
    bool InputIsWhole = true;
};

// ---- Binary form -----------------------------------------------------------------------------

struct BinaryRecords {
    std::vector<event::Event> Events;  // the records that parsed, in file order
    std::vector<std::string> Errors;   // one message per record that could not be read
    // Bytes from the start up to the end of the last complete record (parsed or not). Less than
    // the input's size when the input ends inside a record or its length cannot be read; nothing
    // after that point can be read as records.
    std::size_t CompleteLength = 0;
    // Whether reading stopped before the end of the stored data: at `MaxEvents` with input left,
    // or at the end of an input that is not whole. Nothing after CompleteLength was judged.
    bool RestUnread = false;
};

// Reads records from the start. A complete record that is not a valid Event is reported and
// skipped by its length, so the records after it still read. A record cut short, or a length
// prefix that is cut short or malformed, is reported once and ends the reading (unless the input
// is not whole and its end did the cutting: then the rest is unread).
BinaryRecords ReadBinaryRecords(std::string_view bytes, ReadLimits limits = {});

// ---- Text form -------------------------------------------------------------------------------

struct TextError {
    std::string Message;  // the parser's message
    std::string Line;     // the line as stored, without its terminator
};

struct TextLines {
    std::vector<event::Event> Events;  // the lines that parsed, in file order
    std::vector<TextError> Errors;     // one per line that did not parse
    // Bytes from the start up to and including the last line terminator.
    std::size_t TerminatedLength = 0;
    // Whether text follows the last terminator and parsed as an event. Text that follows it and
    // does not parse is in `Errors` (last) and reads as a line cut short.
    bool UnterminatedLineParsed = false;
    // Whether reading stopped before the end of the stored data: at `MaxEvents` with text left,
    // or at the end of a text that is not whole. Nothing after TerminatedLength was judged.
    bool RestUnread = false;
};

// Reads every line: split at "\n" (a line may end in "\r", which the JSON parser takes as white
// space); an empty line is a line that fails to parse. The text after the last terminator is a
// line when it is not empty and the text is whole.
TextLines ReadTextLines(std::string_view text, ReadLimits limits = {});

// ---- Prefs form ------------------------------------------------------------------------------

struct PrefsError {
    std::string Message;  // the parser's message
    std::string Piece;    // the piece as stored, untrimmed
};

struct PrefsPieces {
    std::vector<event::Event> Events;  // the pieces that parsed, in order
    std::vector<std::string> Texts;    // the stored text of each parsed piece, same order
    std::vector<PrefsError> Errors;    // one per piece that did not parse
};

// Splits at every separator (empty pieces included; a text without one is a single piece),
// trims each piece of surrounding white space and parses it. The empty text holds no piece.
PrefsPieces ReadPrefsText(std::string_view text);

}  // namespace Nox::Data::Buffer
