/*
 * Turns the program's argument strings into an AppOptions, or into one error line, and writes the
 * help text. ParseCommandLine walks the arguments once: it splits a name from its value, looks the
 * name up in FLAGS and VALUED, and hands valued options to Apply, which picks the parser and
 * stores the result. The first problem ends the walk, and the half-filled options are dropped with
 * it. Rules that concern the final values, such as two options that exclude each other, wait until
 * the walk is over, so the order of the options does not matter to them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/WindowShape.h"
#include "engine/text/Language.h"

namespace pim::app {
namespace {

// Values are bounded before they become frame counts, so no conversion can overflow an int.
std::optional<int> ParsePositiveInt(std::string_view text,
                                    const int most = std::numeric_limits<int>::max()) {
    int value = 0;
    const auto* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and it reports a number too large for an
    // int through ec. Comparing ptr with end refuses trailing text: "12x" stops at the x. Empty
    // text fails too, as no digits are found.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value <= 0 || value > most) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseRunSeconds(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan". The finite check matters for NaN, since both range
    // comparisons are false for it and would let it through.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value <= 0 ||
        value > AppOptions::MAX_RUN_SECONDS) {
        return std::nullopt;
    }
    return value;
}

// "WIDTHxHEIGHT" in pixels, each side within the window's limits.
std::optional<glm::ivec2> ParseSize(std::string_view text) {
    // "1280x720" splits at index 4 into "1280" and "720". A second x, as in "1280x720x2", stays in
    // the height text and fails there. Only a lowercase x separates the sides.
    const std::size_t cross = text.find('x');
    if (cross == text.npos) {
        return std::nullopt;
    }
    const auto width = ParsePositiveInt(text.substr(0, cross), MAX_WINDOW_SIDE);
    const auto height = ParsePositiveInt(text.substr(cross + 1), MAX_WINDOW_SIDE);
    // ParsePositiveInt has checked only the upper bound, so the smallest window is enforced here,
    // with its own limit for each side.
    if (!width || !height || *width < MIN_WINDOW_SIZE.x || *height < MIN_WINDOW_SIZE.y) {
        return std::nullopt;
    }
    return glm::ivec2(*width, *height);
}

bool IsWebAddress(std::string_view text) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (text.size() > scheme.size() && text.substr(0, scheme.size()) == scheme) {
            return true;
        }
    }
    return false;
}

ParseResult Fail(std::string error) {
    return ParseResult{std::nullopt, std::move(error)};
}

std::string SecondsRange() {
    // The cast to long keeps the message short, because std::to_string writes a double with six
    // decimals.
    return "above 0 and at most " + std::to_string(static_cast<long>(AppOptions::MAX_RUN_SECONDS)) +
           " (a day)";
}

// Options that stand alone, and options that take one value ("--name value" or "--name=value").
constexpr std::string_view FLAGS[] = {"--help", "-h", "--headless"};
constexpr std::string_view VALUED[] = {"--frames",         "--seconds",
                                       "--data-dir",       "--content",
                                       "--scene",          "--analytics-endpoint",
                                       "--level",          "--script",
                                       "--screenshot-dir", "--screenshot-every",
                                       "--size",           "--language"};

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Stores one option's value; an error line when the value does not fit the option.
std::optional<std::string> Apply(std::string_view name, std::string_view value,
                                 AppOptions& options) {
    if (name == "--frames") {
        // The parsed result is stored before it is tested, so a bad value leaves the field empty.
        // That never reaches the caller, since an error discards the options. When an option is
        // repeated, the last value wins.
        options.Frames = ParsePositiveInt(value, AppOptions::MAX_FRAMES);
        if (!options.Frames) {
            return "--frames needs a whole number of frames from 1 to " +
                   std::to_string(AppOptions::MAX_FRAMES) + " (a day)";
        }
    } else if (name == "--seconds") {
        options.Seconds = ParseRunSeconds(value);
        if (!options.Seconds) {
            return "--seconds needs a number of seconds " + SecondsRange();
        }
    } else if (name == "--screenshot-every") {
        options.ScreenshotEverySeconds = ParseRunSeconds(value);
        if (!options.ScreenshotEverySeconds) {
            return "--screenshot-every needs a number of seconds " + SecondsRange();
        }
    } else if (name == "--size") {
        options.Size = ParseSize(value);
        if (!options.Size) {
            return "--size needs WIDTHxHEIGHT in pixels, from " +
                   std::to_string(MIN_WINDOW_SIZE.x) + "x" + std::to_string(MIN_WINDOW_SIZE.y) +
                   " to " + std::to_string(MAX_WINDOW_SIDE) + "x" +
                   std::to_string(MAX_WINDOW_SIDE) + " (e.g. 1280x720)";
        }
    } else if (name == "--language") {
        // Language is a plain string in which empty means that no language was asked for, so an
        // empty result must become an error here instead of passing for a missing option.
        options.Language = engine::text::LanguageOfLocale(value);
        if (options.Language.empty()) {
            return "--language needs a language code such as sv or en, not '" + std::string(value) +
                   "'";
        }
    } else if (name == "--level") {
        // Only positive numbers are checked here; GameRuntime::Open compares the level with the
        // range of levels that LevelManager has.
        options.Level = ParsePositiveInt(value);
        if (!options.Level) {
            return std::string("--level needs a level number above 0");
        }
    } else {
        // The last arm has no test of its own: a name added to VALUED without a branch in this
        // function would overwrite AnalyticsEndpoint.
        std::string& target = name == "--data-dir"         ? options.DataDir
                              : name == "--content"        ? options.ContentDir
                              : name == "--scene"          ? options.Scene
                              : name == "--script"         ? options.ScriptFile
                              : name == "--screenshot-dir" ? options.ScreenshotDir
                                                           : options.AnalyticsEndpoint;
        target = std::string(value);
    }
    return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> arguments,
                             std::string_view environmentEndpoint) {
    AppOptions options;
    // The environment's value goes in first, so --analytics-endpoint simply replaces it.
    options.AnalyticsEndpoint = std::string(environmentEndpoint);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". For "--seconds=2"
        // equals is 9, the name is "--seconds" and the attached value "2". Without an '=' equals
        // is npos, and substr then returns the whole argument as the name. "-h=1" is not split and
        // ends as an unknown option.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string_view name = argument.substr(0, equals);
        const std::optional<std::string_view> attached =
            equals == argument.npos ? std::nullopt : std::optional(argument.substr(equals + 1));

        if (IsOneOf(name, FLAGS)) {
            // An attached but empty value, as in "--headless=", is refused as well.
            if (attached) {
                return Fail(std::string(name) + " takes no value");
            }
            if (name == "--headless") {
                options.Headless = true;
            } else {
                options.Help = true;
            }
            continue;
        }
        if (!IsOneOf(name, VALUED)) {
            // Stray words without dashes end up here too, since no positional arguments are
            // accepted.
            return Fail("unknown option '" + std::string(argument) + "' (see --help)");
        }
        std::optional<std::string_view> value = attached;
        if (!value && i + 1 < arguments.size()) {
            // Advancing i consumes the next argument, so the loop does not read it as an option.
            // "--data-dir=" has an attached empty value, so it takes nothing from the next
            // argument and fails below.
            value = arguments[++i];
        }
        if (!value || value->empty()) {
            return Fail(std::string(name) + " needs a value");
        }
        // "--data-dir --headless" is a forgotten value far more often than a folder of that
        // name; such a name can still be given as "./--headless".
        if (value->starts_with("--")) {
            return Fail(std::string(name) + " needs a value, not the option '" +
                        std::string(*value) + "' (write ./" + std::string(*value) +
                        " for a file of that name)");
        }
        // Apply returns a text only on failure, so a filled optional means an error here.
        if (auto error = Apply(name, *value, options)) {
            return Fail(std::move(*error));
        }
    }
    // Checked after the loop, so it covers the address that won, whether it came from the
    // environment or from the option.
    if (!options.AnalyticsEndpoint.empty() && !IsWebAddress(options.AnalyticsEndpoint)) {
        return Fail("the analytics endpoint must be an http:// or https:// address, not '" +
                    options.AnalyticsEndpoint + "'");
    }
    if (options.Frames && options.Seconds) {
        return Fail("give either --frames or --seconds, not both");
    }
    if (options.ScreenshotEverySeconds && options.ScreenshotDir.empty()) {
        return Fail("--screenshot-every needs --screenshot-dir DIR to save into");
    }
    return ParseResult{options, {}};
}

// The defaults printed from constants follow changes by themselves. The headless 1280x720, the
// 1/60 s frame and the language codes are written out, so they must be kept in step with
// GameRuntime, AppOptions and the content by hand.
std::string UsageText() {
    std::ostringstream text;
    text << "Usage: pim [options]\n"
            "\n"
            "Pim is a physics-puzzle game for young children.\n"
            "\n"
            "Options (a value follows its option, or joins it with '=': --seconds=2; times and\n"
            "frame counts go up to a day):\n"
            "  --headless          run without a window, sound or network (also when there is\n"
            "                      no display, or with --script or --screenshot-dir)\n"
            "  --frames N          headless: run N frames (1/60 s each), then exit\n"
            "  --seconds S         headless: run S seconds of game time, then exit (default "
         << AppOptions::DEFAULT_HEADLESS_SECONDS
         << ")\n"
            "  --data-dir DIR      keep profiles and saved state in DIR\n"
            "  --content DIR       load the game's content from DIR\n"
            "  --scene NAME        open the scene NAME instead of the first scene\n"
            "  --language CODE     speak the language CODE (sv, en); without it the system's\n"
            "                      language when the game has it, else Swedish\n"
            "  --level N           after start-up, open level N through the loading screen\n"
            "  --size WxH          open the window at W x H pixels (default "
         << DEFAULT_WINDOW_SIZE.x << "x" << DEFAULT_WINDOW_SIZE.y
         << ", made smaller\n"
            "                      to fit the screen); headless: draw frames of W x H (default\n"
            "                      1280x720), e.g. 720x1280 for a phone held upright\n"
            "  --script FILE       headless: play the taps, drags, keys and text of FILE (JSON,\n"
            "                      see engine/input/InputScript.h); the run lasts the script\n"
            "                      plus a second unless --frames or --seconds say otherwise\n"
            "  --screenshot-dir DIR\n"
            "                      headless: save the script's screenshot steps into DIR as PNG\n"
            "  --screenshot-every S\n"
            "                      headless: also save a screenshot every S seconds of game time\n"
            "  --analytics-endpoint URL\n"
            "                      post analytics events to URL (also "
         << AppOptions::ANALYTICS_ENDPOINT_VARIABLE
         << "); without one\n"
            "                      events wait on the device\n"
            "  --help              show this text\n";
    return text.str();
}

}  // namespace pim::app
