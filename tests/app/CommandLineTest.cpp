/*
 * Checks how command-line arguments become AppOptions, or an error text when they are refused. The
 * tests go through Parse or call ParseCommandLine directly, then look at either Options or Error
 * of the result. Tables of rows cover the two spellings of an option and the many ways to get one
 * wrong, while the limits, the need for a headless run, the environment's endpoint and the help
 * text have tests of their own.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"

namespace pim::app {
namespace {

// Takes a vector so that tests can pass a braced list. The views point at string literals, which
// outlive the call. No environment endpoint is passed, so the parser's default applies.
ParseResult Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

// Each value follows its option or joins it with '=' (only the first '=' splits, so a value may
// hold more); both spellings read the same.
TEST(CommandLine, ReadsEveryOption) {
    struct Row {
        const char* name;
        std::vector<std::string_view> arguments;
    };
    const Row rows[] = {
        {"values after their options",
         {"--headless",
          "--frames",
          "12",
          "--data-dir",
          "/tmp/d",
          "--content",
          "/tmp/c",
          "--scene",
          "menu",
          "--level",
          "3",
          "--script",
          "t.json",
          "--screenshot-dir",
          "shots",
          "--screenshot-every",
          "0.5",
          "--analytics-endpoint",
          "http://127.0.0.1:9/e?a=b",
          "--size",
          "720x1280"}},
        {"values joined with '='",
         {"--headless", "--frames=12", "--data-dir=/tmp/d", "--content=/tmp/c", "--scene=menu",
          "--level=3", "--script=t.json", "--screenshot-dir=shots", "--screenshot-every=0.5",
          "--analytics-endpoint=http://127.0.0.1:9/e?a=b", "--size=720x1280"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = Parse(row.arguments);
        // An assertion and not an expectation, because the lines below dereference Options, which
        // is unset after an error.
        ASSERT_TRUE(result.Options) << result.Error;
        EXPECT_TRUE(result.Options->Headless);
        EXPECT_EQ(result.Options->Frames, 12);
        // The rows leave out --seconds because it cannot be combined with --frames; it gets its
        // own check after the loop.
        EXPECT_FALSE(result.Options->Seconds);
        EXPECT_EQ(result.Options->DataDir, "/tmp/d");
        EXPECT_EQ(result.Options->ContentDir, "/tmp/c");
        EXPECT_EQ(result.Options->Scene, "menu");
        EXPECT_EQ(result.Options->Level, 3);
        EXPECT_EQ(result.Options->ScriptFile, "t.json");
        EXPECT_EQ(result.Options->ScreenshotDir, "shots");
        // Exact comparison works here because 0.5 has an exact binary form.
        EXPECT_EQ(result.Options->ScreenshotEverySeconds, 0.5);
        EXPECT_EQ(result.Options->AnalyticsEndpoint, "http://127.0.0.1:9/e?a=b");
        EXPECT_EQ(result.Options->Size, glm::ivec2(720, 1280));
    }
    EXPECT_FALSE(Parse({}).Options->Size);
    EXPECT_EQ(Parse({"--seconds=2.5"}).Options->Seconds, 2.5);
}

// A day is the longest run: its last second and last frame are still accepted.
TEST(CommandLine, ADayIsTheLongestRun) {
    // A day is 24 x 60 x 60 = 86400 seconds, and at 60 frames a second 86400 x 60 = 5184000
    // frames. The next test refuses 86400.5 and 5184001, so the two together pin the limit from
    // both sides.
    EXPECT_EQ(Parse({"--seconds", "86400"}).Options->Seconds, AppOptions::MAX_RUN_SECONDS);
    EXPECT_EQ(Parse({"--frames", "5184000"}).Options->Frames, AppOptions::MAX_FRAMES);
    // The run limit and the script limit are separate constants; this fails if one is changed
    // without the other.
    EXPECT_EQ(AppOptions::MAX_RUN_SECONDS, engine::input::MAX_SCRIPT_SECONDS);
    // The interval is only accepted together with a folder, so the folder is given even though
    // just the interval is checked.
    const auto shots = Parse({"--screenshot-dir", "s", "--screenshot-every", "86400"});
    EXPECT_EQ(shots.Options->ScreenshotEverySeconds, 86400.0);
    // A folder whose name begins with "--" is still reachable.
    EXPECT_EQ(Parse({"--data-dir", "./--headless"}).Options->DataDir, "./--headless");
}

// A script or screenshots only make sense without a window, so they run headless on their own.
TEST(CommandLine, ScriptsAndScreenshotsAskForAHeadlessRun) {
    // Choosing a level is the counterexample: it works in a window, so it must not force a
    // headless run.
    EXPECT_FALSE(Parse({"--level", "1"}).Options->NeedsHeadless());
    EXPECT_TRUE(Parse({"--script", "t.json"}).Options->NeedsHeadless());
    EXPECT_TRUE(Parse({"--screenshot-dir", "shots"}).Options->NeedsHeadless());
}

TEST(CommandLine, BadInputGivesAClearError) {
    struct Row {
        const char* name;
        std::vector<std::string_view> arguments;
        // A part of the expected message, not the whole, so wording around it may change without
        // breaking the row.
        const char* error;
    };
    // Limits are tried one step outside the accepted range: 479 against 480 wide, 319 against 320
    // high, 8193 against 8192. Text after a number, as in 3x or 1280x720px, must be refused and
    // not cut off. The value 99999999999 exceeds a 32-bit int, whose largest value is 2147483647,
    // so it must not wrap into a valid count. An option standing where a value belongs is an
    // error, so a forgotten value cannot swallow the next option.
    const Row rows[] = {
        {"unknown option", {"--fly"}, "unknown option '--fly'"},
        {"frames without value", {"--frames"}, "--frames needs"},
        {"frames not a number", {"--frames", "ten"}, "--frames needs"},
        {"frames zero", {"--frames", "0"}, "--frames needs"},
        {"frames trailing text", {"--frames", "3x"}, "--frames needs"},
        {"seconds negative", {"--seconds", "-1"}, "--seconds needs"},
        {"seconds not finite", {"--seconds", "inf"}, "--seconds needs"},
        {"both durations", {"--frames", "3", "--seconds", "1"}, "not both"},
        {"empty scene", {"--scene", ""}, "--scene needs a value"},
        {"level zero", {"--level", "0"}, "--level needs a level number"},
        {"level not a number", {"--level", "first"}, "--level needs a level number"},
        {"script without file", {"--script"}, "--script needs a value"},
        {"screenshot dir empty", {"--screenshot-dir", ""}, "--screenshot-dir needs a value"},
        {"screenshot every zero",
         {"--screenshot-dir", "s", "--screenshot-every", "0"},
         "--screenshot-every needs"},
        {"screenshot every without dir", {"--screenshot-every", "1"}, "needs --screenshot-dir"},
        {"endpoint not a web address",
         {"--analytics-endpoint", "file:///etc/passwd"},
         "must be an http:// or https:// address"},
        {"an option taken for a folder",
         {"--data-dir", "--headless"},
         "--data-dir needs a value, not the option '--headless'"},
        {"an option taken for a scene", {"--scene", "--level", "3"}, "--scene needs a value, not"},
        {"an option taken for a number", {"--frames", "--headless"}, "--frames needs a value, not"},
        {"a joined value that is an option", {"--script=--headless"}, "--script needs a value"},
        {"empty joined value", {"--scene="}, "--scene needs a value"},
        {"joined value of a flag", {"--headless=yes"}, "--headless takes no value"},
        {"joined unknown option", {"--fly=high"}, "unknown option '--fly=high'"},
        {"seconds beyond any frame count", {"--seconds", "1e30"}, "--seconds needs"},
        {"seconds a moment past a day", {"--seconds", "86400.5"}, "at most 86400 (a day)"},
        {"frames past a day", {"--frames", "5184001"}, "from 1 to 5184000 (a day)"},
        {"frames beyond an int", {"--frames", "99999999999"}, "--frames needs"},
        {"screenshot every past a day",
         {"--screenshot-dir", "s", "--screenshot-every=1e30"},
         "--screenshot-every needs"},
        {"size without a cross", {"--size", "1280"}, "--size needs WIDTHxHEIGHT"},
        {"size with a side missing", {"--size", "1280x"}, "--size needs WIDTHxHEIGHT"},
        {"size upper-case cross", {"--size", "1280X720"}, "--size needs WIDTHxHEIGHT"},
        {"size below the window's least", {"--size", "479x320"}, "from 480x320 to 8192x8192"},
        {"size too low", {"--size", "640x319"}, "from 480x320"},
        {"size too wide", {"--size", "8193x720"}, "to 8192x8192"},
        {"size negative", {"--size", "-1280x720"}, "--size needs"},
        {"size with text after it", {"--size", "1280x720px"}, "--size needs"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = Parse(row.arguments);
        // Only an expectation, so the message is still compared, and printed if it differs, when a
        // bad input is accepted.
        EXPECT_FALSE(result.Options);
        EXPECT_NE(result.Error.find(row.error), std::string::npos) << result.Error;
    }
}

// The environment's value comes in as the second argument, so the test neither reads nor changes
// the real environment. It is used when the option is absent and ignored when the option is given.
TEST(CommandLine, AnalyticsEndpointOptionWinsOverTheEnvironment) {
    const std::vector<std::string_view> none;
    EXPECT_EQ(ParseCommandLine(none, "http://env/events").Options->AnalyticsEndpoint,
              "http://env/events");
    const std::vector<std::string_view> given = {"--analytics-endpoint", "http://127.0.0.1:9/e"};
    EXPECT_EQ(ParseCommandLine(given, "http://env/events").Options->AnalyticsEndpoint,
              "http://127.0.0.1:9/e");
    EXPECT_EQ(ParseCommandLine(none).Options->AnalyticsEndpoint, "");
}

// The list is kept by hand, so a new option must be added here for its help entry to be checked.
TEST(CommandLine, HelpListsEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--headless", "--frames", "--seconds", "--data-dir", "--content",
                               "--scene", "--level", "--script", "--screenshot-dir",
                               "--screenshot-every", "--analytics-endpoint", "--size", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace pim::app
