#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace pim::app {
namespace {

ParseResult Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

TEST(CommandLine, ReadsEveryOption) {
    const auto result = Parse({"--headless", "--frames", "12", "--data-dir", "/tmp/d", "--content",
                               "/tmp/c", "--scene", "menu"});
    ASSERT_TRUE(result.Options) << result.Error;
    EXPECT_TRUE(result.Options->Headless);
    EXPECT_EQ(result.Options->Frames, 12);
    EXPECT_FALSE(result.Options->Seconds);
    EXPECT_EQ(result.Options->DataDir, "/tmp/d");
    EXPECT_EQ(result.Options->ContentDir, "/tmp/c");
    EXPECT_EQ(result.Options->Scene, "menu");
}

TEST(CommandLine, BadInputGivesAClearError) {
    struct Row {
        const char* name;
        std::vector<std::string_view> arguments;
        const char* error;
    };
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
        {"endpoint not a web address",
         {"--analytics-endpoint", "file:///etc/passwd"},
         "must be an http:// or https:// address"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = Parse(row.arguments);
        EXPECT_FALSE(result.Options);
        EXPECT_NE(result.Error.find(row.error), std::string::npos) << result.Error;
    }
}

TEST(CommandLine, AnalyticsEndpointOptionWinsOverTheEnvironment) {
    const std::vector<std::string_view> none;
    EXPECT_EQ(ParseCommandLine(none, "http://env/events").Options->AnalyticsEndpoint,
              "http://env/events");
    const std::vector<std::string_view> given = {"--analytics-endpoint", "http://127.0.0.1:9/e"};
    EXPECT_EQ(ParseCommandLine(given, "http://env/events").Options->AnalyticsEndpoint,
              "http://127.0.0.1:9/e");
    EXPECT_EQ(ParseCommandLine(none).Options->AnalyticsEndpoint, "");
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--headless", "--frames", "--seconds", "--data-dir", "--content",
                               "--scene", "--analytics-endpoint", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace pim::app
