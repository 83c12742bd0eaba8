#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace pim::app {
namespace {

std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParsePositiveSeconds(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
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

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> arguments,
                             std::string_view environmentEndpoint) {
    AppOptions options;
    options.AnalyticsEndpoint = std::string(environmentEndpoint);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto takeValue = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            return arguments[++i];
        };

        if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--headless") {
            options.Headless = true;
        } else if (argument == "--frames") {
            const auto value = takeValue();
            const auto frames = value ? ParsePositiveInt(*value) : std::nullopt;
            if (!frames) {
                return Fail("--frames needs a whole number of frames above 0");
            }
            options.Frames = frames;
        } else if (argument == "--seconds") {
            const auto value = takeValue();
            const auto seconds = value ? ParsePositiveSeconds(*value) : std::nullopt;
            if (!seconds) {
                return Fail("--seconds needs a number of seconds above 0");
            }
            options.Seconds = seconds;
        } else if (argument == "--level") {
            const auto value = takeValue();
            const auto level = value ? ParsePositiveInt(*value) : std::nullopt;
            if (!level) {
                return Fail("--level needs a level number above 0");
            }
            options.Level = level;
        } else if (argument == "--screenshot-every") {
            const auto value = takeValue();
            const auto seconds = value ? ParsePositiveSeconds(*value) : std::nullopt;
            if (!seconds) {
                return Fail("--screenshot-every needs a number of seconds above 0");
            }
            options.ScreenshotEverySeconds = seconds;
        } else if (argument == "--data-dir" || argument == "--content" || argument == "--scene" ||
                   argument == "--analytics-endpoint" || argument == "--script" ||
                   argument == "--screenshot-dir") {
            const auto value = takeValue();
            if (!value || value->empty()) {
                return Fail(std::string(argument) + " needs a value");
            }
            std::string& target = argument == "--data-dir"         ? options.DataDir
                                  : argument == "--content"        ? options.ContentDir
                                  : argument == "--scene"          ? options.Scene
                                  : argument == "--script"         ? options.ScriptFile
                                  : argument == "--screenshot-dir" ? options.ScreenshotDir
                                                                   : options.AnalyticsEndpoint;
            target = std::string(*value);
        } else {
            return Fail("unknown option '" + std::string(argument) + "' (see --help)");
        }
    }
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

std::string UsageText() {
    std::ostringstream text;
    text << "Usage: pim [options]\n"
            "\n"
            "Pim is a physics-puzzle game for young children.\n"
            "\n"
            "Options:\n"
            "  --headless          run without a window, sound or network (also when there is\n"
            "                      no display, or with --script or --screenshot-dir)\n"
            "  --frames N          headless: run N frames (1/60 s each), then exit\n"
            "  --seconds S         headless: run S seconds of game time, then exit (default "
         << AppOptions::DEFAULT_HEADLESS_SECONDS
         << ")\n"
            "  --data-dir DIR      keep profiles and saved state in DIR\n"
            "  --content DIR       load the game's content from DIR\n"
            "  --scene NAME        open the scene NAME instead of the first scene\n"
            "  --level N           after start-up, open level N through the loading screen\n"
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
