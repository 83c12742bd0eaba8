#pragma once

// Which language the game speaks: a setting (the command line's --language), else the system's
// preferred languages, else Swedish.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// The game's own language: every table falls back to it.
inline constexpr std::string_view DEFAULT_LANGUAGE = "sv";

// The language code a locale names, lower case: "sv_SE.UTF-8" and "sv-FI" give "sv", "EN" gives
// "en"; "C", "POSIX", an empty text and anything that does not start with two or three letters
// give "".
std::string LanguageOfLocale(std::string_view locale);

// Reads one environment variable; null when it is unset.
using EnvironmentReader = std::function<const char*(const char*)>;

// The system's preferred languages, most preferred first, without repeats, from the environment
// in the order the C library reads it: LANGUAGE (a colon list), LC_ALL, LC_MESSAGES, LANG.
std::vector<std::string> SystemLanguages(const EnvironmentReader& read);

// The language to speak among `available` (language codes with a table): with a `setting`, that
// language when it is one of them, else DEFAULT_LANGUAGE; without one, the first of `system` that
// is one of them, else DEFAULT_LANGUAGE. `setting` is a language code or a locale ("en",
// "en_GB").
std::string ChooseLanguage(std::span<const std::string> available,
                           std::optional<std::string_view> setting,
                           std::span<const std::string> system);

}  // namespace engine::text
