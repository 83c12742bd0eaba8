#pragma once

// Input scripts: timed taps, drags, key presses, typed text and screenshot marks, for headless
// runs and tests. A script is JSON: either an array of entry objects, or one entry object per
// line (blank lines and lines starting with '#' or '//' are skipped). Entries:
//
//   {"at": 1.5, "tap": [0.5, 0.5]}                         finger down, up a frame later
//   {"at": 1.5, "tap": [640, 360], "units": "px", "seconds": 0.3}   held for 0.3 s
//   {"at": 2, "drag": {"from": [0.2, 0.5], "to": [0.8, 0.5], "seconds": 0.5}}
//   {"at": 3, "key": "Right", "seconds": 1}                 held for 1 s (default: one frame)
//   {"at": 4, "text": "Anna"}                               typed text (UTF-8)
//   {"at": 5, "screenshot": "menu"}                         a mark the app saves a picture at
//
// "at" is seconds since the script started (required, not negative). No entry may fire or end
// (its "at" plus its "seconds") later than MAX_SCRIPT_SECONDS, a day. Points are [x, y] with the
// origin at the lower-left corner and y up, like every screen point of the input service:
// normalised (0..1 of the screen size, the default, "units": "norm") or pixels ("units": "px").
// "finger" (default 0) gives a tap or a drag its finger id, so two can overlap. Unknown members
// are errors, so a typo never passes silently.
//
// Parsing never throws. Each bad entry is reported with its number (line number for the
// one-per-line form, 1-based entry number for the array form) and left out; the rest is kept.
// JSON nested deeper than engine::MAX_JSON_DEPTH is refused unparsed, like any outside JSON.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

// The latest time a script can reach, seconds: a day. Headless runs are bounded by the same day,
// so every time a run counts in frames stays far inside an int.
inline constexpr double MAX_SCRIPT_SECONDS = 24.0 * 60.0 * 60.0;
// The largest script file read, bytes; a longer one (or an endless device) is refused.
inline constexpr std::size_t MAX_SCRIPT_FILE_BYTES = std::size_t{16} << 20;

enum class ScriptUnits { Normalised, Pixels };

struct ScriptPoint {
    glm::vec2 Value{0.0F, 0.0F};
    ScriptUnits Units = ScriptUnits::Normalised;
};

struct ScriptTap {
    ScriptPoint At;
    double Seconds = 0.0;
    int Finger = 0;
};

struct ScriptDrag {
    ScriptPoint From;
    ScriptPoint To;
    double Seconds = 0.0;
    int Finger = 0;
};

struct ScriptKey {
    KeyCode Key = KeyCode::None;
    double Seconds = 0.0;
};

struct ScriptText {
    std::string Text;
};

struct ScriptScreenshot {
    std::string Name;
};

using ScriptAction = std::variant<ScriptTap, ScriptDrag, ScriptKey, ScriptText, ScriptScreenshot>;

// How long an action holds its press down, seconds: a tap's, a drag's or a key's seconds; 0 for
// text and screenshots.
double HoldSeconds(const ScriptAction& action);

struct ScriptEntry {
    // Seconds since the script started.
    double At = 0.0;
    ScriptAction Action;
    // Line (one-per-line form) or entry number (array form), 1-based.
    int Number = 0;
};

struct ScriptError {
    int Number = 0;
    // "line 3: ..." or "entry 3: ...".
    std::string Message;
};

struct InputScript {
    // Ordered by At; entries at the same time keep their order in the text.
    std::vector<ScriptEntry> Entries;
    std::vector<ScriptError> Errors;

    bool Ok() const { return Errors.empty(); }
};

InputScript ParseInputScript(std::string_view text);
// The script in a file. A file that cannot be read (missing, a folder, a failed read, larger than
// MAX_SCRIPT_FILE_BYTES) is one error numbered 0, "cannot read <path>: <why>", and no entries.
InputScript ReadInputScriptFile(const std::filesystem::path& path);

}  // namespace engine::input
