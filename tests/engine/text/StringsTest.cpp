// String tables: reading one from a data asset, looking keys up with the fallback to Swedish and
// then to the key, each gap reported once, and filling placeholders.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/testing/EngineFixture.h"
#include "engine/text/StringTable.h"
#include "engine/text/Strings.h"

namespace engine::text {
namespace {

using StringTables = engine::testing::EngineFixture;

// Swedish holds one key more than English. That difference is the gap the fallback tests below
// depend on, so giving English "menu.only_sv" too would break their expected texts and warnings.
Strings::Tables SwedishAndEnglish() {
    Strings::Tables tables;
    tables.emplace("sv", StringTable({{"menu.save", "Spara"},
                                      {"menu.who", "Vem spelar?"},
                                      {"menu.only_sv", "Bara svenska"}}));
    tables.emplace("en", StringTable({{"menu.save", "Save"}, {"menu.who", "Who is playing?"}}));
    return tables;
}

TEST_F(StringTables, ReadsTextMembersAndReportsTheRest) {
    struct Row {
        const char* name;
        const char* json;
        // Expected result as a sorted map, so a row can list its entries in whatever order reads
        // best.
        std::map<std::string, std::string> entries;
        std::size_t warnings;
    };
    const Row rows[] = {
        {"texts by key", R"({"a": "A", "b": "Bé"})", {{"a", "A"}, {"b", "Bé"}}, 0},
        {"an empty table", "{}", {}, 0},
        {"a number among texts", R"({"a": "A", "n": 3})", {{"a", "A"}}, 1},
        {"a nested object", R"({"a": {"b": "B"}, "c": "C"})", {{"c", "C"}}, 1},
        {"a list, not an object", R"(["a", "b"])", {}, 1},
        {"plain text", R"("Spara")", {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        // Parsing happens here in the test and throws on malformed JSON, so a row must be
        // well-formed; what varies is the shape of the value handed to FromJson.
        const StringTable table =
            StringTable::FromJson(nlohmann::ordered_json::parse(row.json), "data/strings/sv.json");
        // Copying the entries into a std::map makes the comparison ignore the order in which the
        // table yields them.
        const std::map<std::string, std::string> read(table.All().begin(), table.All().end());
        EXPECT_EQ(read, row.entries);
        EXPECT_EQ(WarningCount(), row.warnings);
        // A row without warnings passes this loop untouched. For the others the message has to
        // name the asset, so that a bad entry can be traced to its file.
        for (const std::string& message : LogSink().Messages(LogLevel::Warning)) {
            EXPECT_NE(message.find("data/strings/sv.json"), std::string::npos) << message;
        }
    }
}

TEST_F(StringTables, KeysFallBackToSwedishThenToTheKey) {
    struct Row {
        const char* name;
        const char* language;
        const char* key;
        const char* shown;
        bool reported;
    };
    const Row rows[] = {
        {"Swedish", "sv", "menu.save", "Spara", false},
        {"English", "en", "menu.save", "Save", false},
        {"a key English lacks shows in Swedish", "en", "menu.only_sv", "Bara svenska", true},
        {"a language without a table speaks Swedish", "de", "menu.who", "Vem spelar?", true},
        {"a key no table has shows itself", "sv", "menu.nowhere", "menu.nowhere", true},
        {"in English too", "en", "menu.nowhere", "menu.nowhere", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        // A gap is reported once per Strings object, so a fresh one for each row keeps an earlier
        // row from swallowing the warning a later row expects, as with the two "menu.nowhere"
        // rows.
        Strings strings(SwedishAndEnglish(), row.language);
        EXPECT_EQ(strings.Text(row.key, "scenes/menu.scene.json: Canvas/Title"), row.shown);
        // Read after both construction and lookup and compared only with zero, so a row fixes
        // neither how many warnings come nor which of the two steps raised them.
        EXPECT_EQ(WarningCount() > 0, row.reported);
    }
}

// A gap is told once however often the key is shown, and told again only for another language
// or another key; the place of the first asker is named.
TEST_F(StringTables, EachGapIsReportedOnce) {
    Strings strings(SwedishAndEnglish(), "en");
    // Three rounds of two lookups make six calls, which may leave only two messages in the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strings.Text("menu.nowhere", "scenes/menu.scene.json: Canvas/Title"),
                  "menu.nowhere");
        EXPECT_EQ(strings.Text("menu.only_sv", "scenes/menu.scene.json: Canvas/Hint"),
                  "Bara svenska");
    }
    // The switch closes one gap and leaves the other: "menu.only_sv" is now found in the chosen
    // language, while "menu.nowhere" is still missing but was already reported under English and
    // adds no message.
    strings.SetLanguage("sv");
    EXPECT_EQ(strings.Text("menu.nowhere", "scenes/level1.scene.json: Label"), "menu.nowhere");
    EXPECT_EQ(strings.Text("menu.only_sv"), "Bara svenska");
    // The whole list is compared, which fixes the wording, the order of first asking and the place
    // named: Canvas/Title and not the later level1 label.
    const std::vector<std::string> expected = {
        "scenes/menu.scene.json: Canvas/Title: no string table has the key 'menu.nowhere'; the key "
        "shows instead",
        "scenes/menu.scene.json: Canvas/Hint: the key 'menu.only_sv' has no text in 'en'; it shows "
        "in sv"};
    EXPECT_EQ(LogSink().Messages(LogLevel::Warning), expected);
}

TEST_F(StringTables, ContentWithoutTablesChoosesSilently) {
    // With no tables at all the requested "en" gives way to "sv" without a warning. The first
    // lookup is what warns, and it still returns the key.
    Strings strings({}, "en");
    EXPECT_EQ(strings.Language(), "sv");
    EXPECT_EQ(WarningCount(), 0U);
    EXPECT_EQ(strings.Text("menu.save"), "menu.save");
    EXPECT_EQ(WarningCount(), 1U);
}

TEST(FormatText, FillsNumberedPlaceholders) {
    struct Row {
        const char* name;
        const char* text;
        std::vector<std::string> arguments;
        const char* formatted;
    };
    // The number is a zero-based index into the arguments: in "{1} av {0}" with {"5", "2"}, {1}
    // gives "2" and {0} gives "5", hence "2 av 5". An index with no argument stays in the text as
    // written, as {2} does when there are two arguments.
    const Row rows[] = {
        {"one argument", "Nivå {0}", {"1"}, "Nivå 1"},
        {"two, out of order", "{1} av {0}", {"5", "2"}, "2 av 5"},
        {"the same twice", "{0}{0}", {"ab"}, "abab"},
        {"no argument for it", "Nivå {0}", {}, "Nivå {0}"},
        {"past the last argument", "{0} {2}", {"a", "b"}, "a {2}"},
        {"braces that are no placeholder", "{x} {} {10}", {"a", "b"}, "{x} {} {10}"},
        {"a brace at the very end", "Nivå {", {"1"}, "Nivå {"},
        {"no placeholders", "Spara", {"1"}, "Spara"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatText(row.text, row.arguments), row.formatted);
    }
}

}  // namespace
}  // namespace engine::text
