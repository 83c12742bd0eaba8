/*
 * Checks how command-line arguments become collector settings, without starting a collector. Each
 * test hands a list of arguments to the parser and looks at the result: a successful parse has
 * Options set, while a refused one leaves Options empty and puts a message in Error. The refusals
 * run as a table, one argument list per row.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tools/collector/CollectorCommandLine.h"

namespace pim::tools {
namespace {

TEST(CollectorCommandLine, ReadsEveryOptionInBothForms) {
    // Mixes the two forms on purpose: "--port" takes the following element "8765", while
    // "--out=events.jsonl" carries its value itself. If a separate value were not skipped after
    // use, "8765" would be read as an option and refused.
    const std::vector<std::string_view> arguments = {
        "--port",   "8765",         "--out=events.jsonl",
        "--host",   "::1",          "--model-version",
        "0.2.2-r7", "--status=503", "--delay",
        "1.5",      "--drop",       "--port-file",
        "port.txt"};
    const auto parsed = ParseCollectorCommandLine(arguments);
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    const CollectorCommandLine& options = *parsed.Options;
    EXPECT_EQ(options.Settings.Port, 8765);
    EXPECT_EQ(options.OutputPath, "events.jsonl");
    EXPECT_EQ(options.Settings.Host, "::1");
    EXPECT_EQ(options.Settings.ModelVersion, "0.2.2-r7");
    EXPECT_EQ(options.Settings.Behaviour.Status, 503);
    EXPECT_EQ(options.Settings.Behaviour.DelaySeconds, 1.5);
    EXPECT_TRUE(options.Settings.Behaviour.DropConnection);
    EXPECT_EQ(options.PortFile, "port.txt");
    EXPECT_FALSE(options.Help);
}

TEST(CollectorCommandLine, DefaultsBindLoopbackOnAFreePortAndAccept) {
    const auto parsed = ParseCollectorCommandLine({});
    ASSERT_TRUE(parsed.Options);
    EXPECT_EQ(parsed.Options->Settings.Host, "127.0.0.1");
    EXPECT_EQ(parsed.Options->Settings.Port, 0);
    EXPECT_EQ(parsed.Options->Settings.Behaviour.Status, 200);
    EXPECT_EQ(parsed.Options->OutputPath, "");
}

TEST(CollectorCommandLine, RefusesWhatItCannotUse) {
    struct Row {
        const char* name;
        std::vector<std::string_view> arguments;
    };
    // "70000" parses as an integer and fails on the range, whereas "80a" fails because characters
    // are left over. "--drop=yes" is refused because a flag takes no value.
    const Row rows[] = {
        {"unknown option", {"--verbose"}},
        {"missing value", {"--port"}},
        {"port out of range", {"--port", "70000"}},
        {"port not a number", {"--port", "80a"}},
        {"status below 200", {"--status", "100"}},
        {"negative delay", {"--delay", "-1"}},
        {"empty output", {"--out="}},
        {"a flag given a value", {"--drop=yes"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = ParseCollectorCommandLine(row.arguments);
        EXPECT_FALSE(parsed.Options);
        EXPECT_FALSE(parsed.Error.empty());
    }
}

}  // namespace
}  // namespace pim::tools
