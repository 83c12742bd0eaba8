// Choosing the language: a setting, else the system's preferred languages, else Swedish.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Language.h"

namespace engine::text {
namespace {

// A language is two or three letters, given back in lower case, that end the text or are followed
// by one of the separators "_", "-", "." or "@". "EN_us" gives "en", but "sv!" gives nothing
// because "!" is no separator. "C" and "POSIX" fall out by length alone, being one and five
// letters long.
TEST(Language, ReadsTheLanguageOfALocale) {
    struct Row {
        const char* name;
        const char* locale;
        const char* language;
    };
    const Row rows[] = {
        {"a code", "sv", "sv"},      {"a POSIX locale", "sv_SE.UTF-8", "sv"},
        {"a tag", "en-GB", "en"},    {"with a modifier", "sv@euro", "sv"},
        {"capitals", "EN_us", "en"}, {"three letters", "fil_PH", "fil"},
        {"the C locale", "C", ""},   {"C with a code set", "C.UTF-8", ""},
        {"POSIX", "POSIX", ""},      {"empty", "", ""},
        {"one letter", "s", ""},     {"too long", "svenska", ""},
        {"a path", "../sv", ""},     {"letters then junk", "sv!", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LanguageOfLocale(row.locale), row.language);
    }
}

TEST(Language, SystemLanguagesFollowTheEnvironmentsOrder) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> languages;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and a language keeps its first place:
    // "fi:sv_SE:en" followed by LANG's "sv_SE.UTF-8" gives fi, sv, en.
    const std::vector<Row> rows = {
        {"nothing set", {}, {}},
        {"LANG alone", {{"LANG", "sv_SE.UTF-8"}}, {"sv"}},
        {"LC_ALL before LANG", {{"LANG", "sv_SE.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, {"en", "sv"}},
        {"LC_MESSAGES between",
         {{"LANG", "de_DE"}, {"LC_MESSAGES", "sv_FI"}, {"LC_ALL", "en_GB"}},
         {"en", "sv", "de"}},
        {"the LANGUAGE list first, without repeats",
         {{"LANGUAGE", "fi:sv_SE:en"}, {"LANG", "sv_SE.UTF-8"}},
         {"fi", "sv", "en"}},
        {"the C locale says nothing", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}}, {}},
        {"empty pieces are skipped", {{"LANGUAGE", "::en:"}}, {"en"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stands in for getenv, with null for a variable that is not set, so the real environment
        // has no say. The pointer it returns belongs to the row's map, which outlives the call.
        const auto read = [&row](const char* name) -> const char* {
            const auto found = row.environment.find(name);
            return found == row.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(SystemLanguages(read), row.languages);
    }
}

TEST(Language, TheSettingThenTheSystemThenSwedish) {
    // Swedish is not first here, so falling back to the first available language would fail the
    // rows that expect "sv".
    const std::vector<std::string> available = {"en", "sv"};
    struct Row {
        const char* name;
        std::optional<std::string> setting;
        std::vector<std::string> system;
        const char* chosen;
    };
    // A setting decides alone, even when the game lacks it: "de" with a system that prefers "en"
    // gives "sv", not "en". The system's list counts only without a setting, and its first
    // available entry wins, so fi, en, sv gives "en".
    const std::vector<Row> rows = {
        {"nothing at all", std::nullopt, {}, "sv"},
        {"the setting", "en", {"sv"}, "en"},
        {"the setting as a locale", "en_GB.UTF-8", {}, "en"},
        {"the system", std::nullopt, {"en"}, "en"},
        {"the first system language the game has", std::nullopt, {"fi", "en", "sv"}, "en"},
        {"a setting the game lacks speaks Swedish", "de", {"en"}, "sv"},
        {"no language the game has", "de", {"fi", "fr"}, "sv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The view borrows the row's string, which lives through the call.
        const std::optional<std::string_view> setting =
            row.setting ? std::optional<std::string_view>(*row.setting) : std::nullopt;
        EXPECT_EQ(ChooseLanguage(available, setting, row.system), row.chosen);
    }
}

}  // namespace
}  // namespace engine::text
