/*
 * Turns script text into entries sorted by time, plus a list of problems. ReadInputScriptFile
 * loads the bytes and passes them to ParseInputScript, which splits them into JSON values, as one
 * array or line by line, and checks nesting depth before parsing. Each value goes through
 * ReadEntry to a fresh EntryReader, which either returns a complete entry or stops at the first
 * problem it meets. Problem texts travel up through a string parameter and gain their line or
 * entry number in ReadEntry, so one bad entry leaves the others intact.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace engine::input {

namespace {

using Json = nlohmann::json;

// Far beyond any screen, in pixels or screen sizes.
constexpr double MAX_COORDINATE = 1e7;

// The cast drops the decimals that to_string would print for a double, giving "86400 seconds (a
// day)". The words "a day" are fixed text and have to change together with MAX_SCRIPT_SECONDS.
std::string LatestTimeText() {
    return std::to_string(static_cast<long>(MAX_SCRIPT_SECONDS)) + " seconds (a day)";
}

// An entry's reading, with the first problem found; the entry is dropped when there is one.
class EntryReader {
public:
    // Keeps a reference only, so the JSON value must outlive the reader.
    explicit EntryReader(const Json& entry) : entry(entry) {}

    // `problem` must come in empty: the checks below use that to tell a failed ReadNumber, which
    // has set it, from a number that was read but lies out of range. Units are read before any
    // point, because ReadPoint stamps them on its result.
    std::optional<ScriptEntry> Read(std::string& problem) {
        if (!entry.is_object()) {
            problem = "an entry must be an object";
            return std::nullopt;
        }
        static const std::set<std::string> KNOWN = {
            "at", "tap", "drag", "key", "text", "screenshot", "units", "seconds", "finger"};
        for (const auto& [name, value] : entry.items()) {
            static_cast<void>(value);
            if (!KNOWN.contains(name)) {
                problem = "unknown member \"" + name + "\"";
                return std::nullopt;
            }
        }
        ScriptEntry result;
        // A missing or non-numeric "at" already has its message; only a negative one reaches the
        // inner text.
        if (!ReadNumber("at", result.At, problem, true) || result.At < 0.0) {
            if (problem.empty()) {
                problem = "\"at\" must not be negative";
            }
            return std::nullopt;
        }
        if (result.At > MAX_SCRIPT_SECONDS) {
            problem = "\"at\" must be at most " + LatestTimeText();
            return std::nullopt;
        }
        if (!ReadUnits(problem)) {
            return std::nullopt;
        }
        // Exactly one action is required, which is what lets the final else below take
        // "screenshot" for granted. An entry with both "tap" and "key" counts 2 and is refused.
        int actions = 0;
        for (const char* name : {"tap", "drag", "key", "text", "screenshot"}) {
            actions += entry.contains(name) ? 1 : 0;
        }
        if (actions != 1) {
            problem = actions == 0 ? "no action (tap, drag, key, text or screenshot)"
                                   : "more than one action in one entry";
            return std::nullopt;
        }
        double seconds = 0.0;
        if (!ReadNumber("seconds", seconds, problem, false) || seconds < 0.0) {
            if (problem.empty()) {
                problem = "\"seconds\" must not be negative";
            }
            return std::nullopt;
        }
        // Read as a double so that 1.5 is caught by the floor test and 1e300 by the range test,
        // both before the cast to int, which is undefined for values an int cannot hold.
        double finger = 0.0;
        if (!ReadNumber("finger", finger, problem, false) || finger < 0.0 || finger > 63.0 ||
            finger != std::floor(finger)) {
            if (problem.empty()) {
                problem = "\"finger\" must be a whole number from 0 to 63";
            }
            return std::nullopt;
        }
        const int fingerId = static_cast<int>(finger);

        if (entry.contains("tap")) {
            ScriptTap tap{{}, seconds, fingerId};
            if (!ReadPoint(entry["tap"], "tap", tap.At, problem)) {
                return std::nullopt;
            }
            result.Action = tap;
        } else if (entry.contains("drag")) {
            // A drag takes its length from the "seconds" inside its own object; the finger and the
            // units come from the entry around it.
            ScriptDrag drag;
            drag.Finger = fingerId;
            if (!ReadDrag(entry["drag"], drag, problem)) {
                return std::nullopt;
            }
            result.Action = drag;
        } else if (entry.contains("key")) {
            const Json& key = entry["key"];
            if (!key.is_string()) {
                problem = "\"key\" must be a key name";
                return std::nullopt;
            }
            const auto code = KeyFromName(key.get<std::string>());
            if (!code) {
                problem = "unknown key \"" + key.get<std::string>() + "\"";
                return std::nullopt;
            }
            result.Action = ScriptKey{*code, seconds};
        } else if (entry.contains("text")) {
            if (!entry["text"].is_string()) {
                problem = "\"text\" must be a string";
                return std::nullopt;
            }
            result.Action = ScriptText{entry["text"].get<std::string>()};
        } else {
            if (!entry["screenshot"].is_string()) {
                problem = "\"screenshot\" must be a name";
                return std::nullopt;
            }
            result.Action = ScriptScreenshot{entry["screenshot"].get<std::string>()};
        }
        // Compared as doubles, so even a hold of 1e300 seconds is refused here rather than
        // overflowing a frame count later.
        if (!(result.At + HoldSeconds(result.Action) <= MAX_SCRIPT_SECONDS)) {
            // For example "at" 86000 with "seconds" 500 passes the check on "at" alone but ends at
            // 86500, beyond 86400.
            problem = "the entry ends after " + LatestTimeText() + ", the latest a script reaches";
            return std::nullopt;
        }
        return result;
    }

private:
    // False with a problem when the member is of the wrong kind or, if required, missing.
    bool ReadNumber(const char* name, double& out, std::string& problem, bool required) const {
        // Looking up an absent member of a const JSON object is undefined, so presence is tested
        // before entry[name] is used.
        if (!entry.contains(name)) {
            if (required) {
                problem = std::string("missing \"") + name + "\"";
                return false;
            }
            // `out` keeps the value the caller gave it, which is therefore the default: 0 for
            // "seconds" and "finger".
            return true;
        }
        const Json& value = entry[name];
        // The type test must come first, since get<double>() throws on a value that is not a
        // number.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            problem = std::string("\"") + name + "\" must be a number";
            return false;
        }
        out = value.get<double>();
        return true;
    }

    bool ReadUnits(std::string& problem) {
        if (!entry.contains("units")) {
            return true;
        }
        // A value that is not a string compares unequal to both names, so it ends in the error
        // branch without a type test of its own.
        const Json& value = entry["units"];
        if (value == "px") {
            units = ScriptUnits::Pixels;
        } else if (value == "norm") {
            units = ScriptUnits::Normalised;
        } else {
            problem = "\"units\" must be \"px\" or \"norm\"";
            return false;
        }
        return true;
    }

    // `name` only serves the message, so a drag can say which of its two ends is wrong. Normalised
    // points are not held to 0..1: [1.2, 0.5] is accepted and lies off the screen.
    bool ReadPoint(const Json& value, const std::string& name, ScriptPoint& out,
                   std::string& problem) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number()) {
            problem = "\"" + name + "\" must be a point [x, y]";
            return false;
        }
        // Read as double and bound before narrowing: a huge number must not overflow a float.
        const double x = value[0].get<double>();
        const double y = value[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > MAX_COORDINATE ||
            std::fabs(y) > MAX_COORDINATE) {
            problem = "\"" + name + "\" must be a point [x, y]";
            return false;
        }
        // Whole numbers up to 16777216 are exact in a float, so whole pixel coordinates within the
        // bound survive the narrowing unchanged.
        const glm::vec2 point(static_cast<float>(x), static_cast<float>(y));
        out = {point, units};
        return true;
    }

    bool ReadDrag(const Json& value, ScriptDrag& drag, std::string& problem) const {
        if (!value.is_object() || !value.contains("from") || !value.contains("to") ||
            !value.contains("seconds")) {
            problem = "\"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}";
            return false;
        }
        if (!ReadPoint(value["from"], "from", drag.From, problem) ||
            !ReadPoint(value["to"], "to", drag.To, problem)) {
            return false;
        }
        const Json& seconds = value["seconds"];
        // Zero is refused too, because InputScriptPlayer::Pump divides by the drag's seconds.
        if (!seconds.is_number() || !(seconds.get<double>() > 0.0) ||
            !std::isfinite(seconds.get<double>())) {
            problem = "drag \"seconds\" must be a number above 0";
            return false;
        }
        drag.Seconds = seconds.get<double>();
        return true;
    }

    const Json& entry;
    // Set by ReadUnits and copied into each point; it belongs to one entry, so a reader must not
    // be reused for another.
    ScriptUnits units = ScriptUnits::Normalised;
};

// `label` is "line" or "entry", matching how `number` was counted. A value adds either one entry
// or one error, never both.
void ReadEntry(const Json& value, int number, const char* label, InputScript& script) {
    std::string problem;
    EntryReader reader(value);
    std::optional<ScriptEntry> entry = reader.Read(problem);
    if (!entry) {
        script.Errors.push_back(
            {number, std::string(label) + " " + std::to_string(number) + ": " + problem});
        return;
    }
    // EntryReader does not know its position, so the number is filled in here.
    entry->Number = number;
    script.Entries.push_back(std::move(*entry));
}

// Returns a view into `text`, which must stay alive while the result is used. Stripping '\r' lets
// files with Windows line ends parse like the rest.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string TooDeepProblem() {
    return "the JSON nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
}

// Number 0 marks a problem of the whole script rather than of one line or entry.
InputScript Unreadable(const std::filesystem::path& path, const std::string& why) {
    InputScript script;
    script.Errors.push_back({0, "cannot read " + path.string() + ": " + why});
    return script;
}

}  // namespace

double HoldSeconds(const ScriptAction& action) {
    if (const auto* tap = std::get_if<ScriptTap>(&action)) {
        return tap->Seconds;
    }
    if (const auto* drag = std::get_if<ScriptDrag>(&action)) {
        return drag->Seconds;
    }
    if (const auto* key = std::get_if<ScriptKey>(&action)) {
        return key->Seconds;
    }
    // An action that holds a press must have a branch above; with 0 from here, its length would
    // escape the limit in EntryReader::Read and be left out of DurationSeconds.
    return 0.0;
}

// The first character that is not white space picks the form. A comment line above an array
// therefore selects the line form, in which an array on one line is reported as not being an
// object.
InputScript ParseInputScript(std::string_view text) {
    InputScript script;
    const std::string_view body = Trim(text);
    if (!body.empty() && body.front() == '[') {
        if (JsonNestsDeeperThan(body)) {
            script.Errors.push_back({0, "entry 0: " + TooDeepProblem()});
            return script;
        }
        // The last argument turns exceptions off; a syntax error then gives a discarded value,
        // tested next.
        const Json all = Json::parse(body.begin(), body.end(), nullptr, false);
        if (all.is_discarded() || !all.is_array()) {
            script.Errors.push_back({0, "entry 0: the script is not a valid JSON array"});
            return script;
        }
        int number = 0;
        for (const Json& value : all) {
            ReadEntry(value, ++number, "entry", script);
        }
    } else {
        int number = 0;
        std::size_t start = 0;
        // Walks `text`, not `body`, so leading blank lines count in the line numbers. With no
        // newline left, `end` becomes text.size() and `start` one more, which ends the loop: for
        // "a\nb" `start` goes 0, 2, 4 against a size of 3.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = Trim(text.substr(start, end - start));
            // Counted before the skip below, so reported numbers match what an editor shows.
            ++number;
            start = end + 1;
            if (line.empty() || line.starts_with("#") || line.starts_with("//")) {
                continue;
            }
            if (JsonNestsDeeperThan(line)) {
                script.Errors.push_back(
                    {number, "line " + std::to_string(number) + ": " + TooDeepProblem()});
                continue;
            }
            const Json value = Json::parse(line.begin(), line.end(), nullptr, false);
            if (value.is_discarded()) {
                script.Errors.push_back(
                    {number, "line " + std::to_string(number) + ": not valid JSON"});
                continue;
            }
            ReadEntry(value, number, "line", script);
        }
    }
    // The player walks the entries forward and stops at the first that is not due, so it needs
    // them ascending by time.
    std::stable_sort(script.Entries.begin(), script.Entries.end(),
                     [](const ScriptEntry& a, const ScriptEntry& b) { return a.At < b.At; });
    return script;
}

// The stream reads in chunks through istream::read, which turns a failing read (a folder, an
// I/O error) into badbit instead of letting the file buffer's exception escape.
InputScript ReadInputScriptFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before `error`, so a missing file gets its own wording even if the call also set an
    // error code.
    if (status.type() == std::filesystem::file_type::not_found) {
        return Unreadable(path, "there is no such file");
    }
    if (error) {
        return Unreadable(path, error.message());
    }
    if (std::filesystem::is_directory(status)) {
        return Unreadable(path, "it is a folder, not a file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Unreadable(path, "it does not open");
    }
    std::string text;
    std::array<char, std::size_t{1} << 16> chunk{};
    // The last read usually comes up short and sets the fail bit, yet gcount() still tells how
    // much arrived, so the bytes are appended before the state is tested again. A file of 100000
    // bytes arrives as 65536 and then 34464.
    while (file) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        // Checked after each chunk, so an endless source stops at most one chunk past the limit.
        if (text.size() > MAX_SCRIPT_FILE_BYTES) {
            return Unreadable(
                path, "it is larger than " + std::to_string(MAX_SCRIPT_FILE_BYTES >> 20) + " MiB");
        }
    }
    // Reaching the end sets only the eof and fail bits; badbit alone means a real read error.
    if (file.bad()) {
        return Unreadable(path, "reading it failed");
    }
    return ParseInputScript(text);
}

}  // namespace engine::input
