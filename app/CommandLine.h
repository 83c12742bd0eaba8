#pragma once
// The `pim` command line: what a person or a script can ask of the app.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/InputScript.h"

namespace pim::app {

struct AppOptions {
    // Runs without a window, sound card or network; every frame lasts FrameSeconds.
    bool Headless = false;
    // How long a headless run lasts: a number of frames (at most MAX_FRAMES), or seconds of game
    // time (at most MAX_RUN_SECONDS). Neither given: DEFAULT_HEADLESS_SECONDS.
    std::optional<int> Frames;
    std::optional<double> Seconds;
    // Where profiles and other saved state live; empty means the per-user default.
    std::string DataDir;
    // The content root; empty means the content folder found next to the program or in the
    // source tree.
    std::string ContentDir;
    // The scene to open instead of the first scene of the build list.
    std::string Scene;
    // Where analytics events are posted, replacing the content's configured endpoint; empty
    // keeps it. The environment variable ANALYTICS_ENDPOINT_VARIABLE says the same and loses to
    // the option. With no endpoint at all nothing is posted and events wait on the device.
    std::string AnalyticsEndpoint;
    // The language the game speaks, a language code ("sv", "en"); empty means the system's
    // preferred language when the content has a string table for it, else Swedish.
    std::string Language;
    // After start-up, opens this level through the loading screen, as level select does.
    std::optional<int> Level;
    // Headless: an input script (engine/input/InputScript.h) played from the first frame. With
    // neither Frames nor Seconds the run lasts the script's length plus SCRIPT_TAIL_SECONDS.
    std::string ScriptFile;
    // Headless: where screenshots go (the script's screenshot steps, and one every
    // ScreenshotEverySeconds of game time when that is set).
    std::string ScreenshotDir;
    // At most MAX_RUN_SECONDS.
    std::optional<double> ScreenshotEverySeconds;
    // The window's opening size, or the headless frame's size, pixels ("--size 720x1280": a
    // phone held upright). None: DEFAULT_WINDOW_SIZE for a window, GameRuntime::HEADLESS_WIDTH x
    // HEADLESS_HEIGHT headless.
    std::optional<glm::ivec2> Size;
    bool Help = false;

    // True when the options ask for something only a headless run does (a script, screenshots).
    bool NeedsHeadless() const { return !ScriptFile.empty() || !ScreenshotDir.empty(); }

    static constexpr double DEFAULT_HEADLESS_SECONDS = 5.0;
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr double FRAME_SECONDS = 1.0 / FRAMES_PER_SECOND;
    // The longest time the command line accepts, seconds of game time: the same day an input
    // script can reach, so a run with a script and one without have one limit.
    static constexpr double MAX_RUN_SECONDS = engine::input::MAX_SCRIPT_SECONDS;
    static constexpr int MAX_FRAMES = static_cast<int>(MAX_RUN_SECONDS) * FRAMES_PER_SECOND;
    static constexpr double SCRIPT_TAIL_SECONDS = 1.0;
    static constexpr const char* ANALYTICS_ENDPOINT_VARIABLE = "PIM_ANALYTICS_ENDPOINT";
};

struct ParseResult {
    std::optional<AppOptions> Options;
    // Set when Options is empty: one line that says what was wrong.
    std::string Error;
};

// Reads the arguments after the program name; `environmentEndpoint` is the value of
// ANALYTICS_ENDPOINT_VARIABLE (empty when unset). An option's value follows it as the next
// argument or after '=' ("--seconds 2", "--seconds=2"). Unknown options, a value given to an
// option that takes none, missing, empty or malformed values, values that begin with "--" (a
// forgotten value: "--data-dir --headless"), times or frame counts beyond a day, and
// sizes outside MIN_WINDOW_SIZE..MAX_WINDOW_SIDE, and contradicting options (both --frames and
// --seconds; --screenshot-every without
// --screenshot-dir) give an error and no options.
ParseResult ParseCommandLine(std::span<const std::string_view> arguments,
                             std::string_view environmentEndpoint = {});

// The text --help prints.
std::string UsageText();

}  // namespace pim::app
