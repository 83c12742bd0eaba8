/*
 * Turns locale names into short language codes and picks one that the game has. SystemLanguages
 * gathers codes from the environment through LanguageOfLocale, and ChooseLanguage matches that
 * list, or a setting, against the available ones. Nothing is stored between calls; the environment
 * is reached only through the reader passed in.
 */
#include "engine/text/Language.h"

#include <algorithm>
#include <cctype>

namespace engine::text {
namespace {

bool IsLetter(const char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool Has(std::span<const std::string> list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string LanguageOfLocale(const std::string_view locale) {
    std::size_t letters = 0;
    while (letters < locale.size() && IsLetter(locale[letters])) {
        ++letters;
    }
    // The letters must end at the text's end or at a locale separator, so "sv1" is refused. The
    // length is tested first, which keeps the index within the text.
    const bool ends = letters == locale.size() || locale[letters] == '_' ||
                      locale[letters] == '-' || locale[letters] == '.' || locale[letters] == '@';
    if (letters < 2 || letters > 3 || !ends) {
        return {};
    }
    std::string code(locale.substr(0, letters));
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

std::vector<std::string> SystemLanguages(const EnvironmentReader& read) {
    std::vector<std::string> languages;
    const auto add = [&languages](const std::string_view locale) {
        std::string code = LanguageOfLocale(locale);
        // Unusable and repeated entries are left out here: "sv_SE:sv:en" gives "sv" and "en".
        if (!code.empty() && !Has(languages, code)) {
            languages.push_back(std::move(code));
        }
    };
    if (const char* list = read("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Without a colon the count is npos, and substr then takes all that is left.
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = read(name)) {
            add(value);
        }
    }
    return languages;
}

std::string ChooseLanguage(const std::span<const std::string> available,
                           const std::optional<std::string_view> setting,
                           const std::span<const std::string> system) {
    // A setting shuts out the system's list even when it cannot be met: with "sv" and "en"
    // available, "fr" gives "sv" although the system may prefer "en".
    if (setting) {
        const std::string code = LanguageOfLocale(*setting);
        return Has(available, code) ? code : std::string(DEFAULT_LANGUAGE);
    }
    for (const std::string& language : system) {
        if (Has(available, language)) {
            return language;
        }
    }
    return std::string(DEFAULT_LANGUAGE);
}

}  // namespace engine::text
