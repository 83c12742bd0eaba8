/*
 * Converts between KeyCode values and text through one table whose index is the enumerator's
 * number. KeyName indexes that table directly, while KeyFromName searches it from the front and
 * then tries a short list of aliases. Both tables are compile-time constants, so the functions
 * share no changing state and can be called in any order.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine::input {

namespace {

// In the order of the enumerators (KeyCode.h).
constexpr std::array<std::string_view, KEY_CODE_COUNT> NAMES = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Left",        "Right",
    "Up",         "Down",        "Space",
    "Return",     "Escape",      "Backspace",
    "Tab",        "Delete",      "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",         "Back"};

struct Alias {
    std::string_view Name;
    KeyCode Key;
};
// Aliases work in one direction: "Enter" is read as Return, but KeyName(Return) gives "Return".
constexpr std::array<Alias, 5> ALIASES = {{{"LeftArrow", KeyCode::Left},
                                           {"RightArrow", KeyCode::Right},
                                           {"UpArrow", KeyCode::Up},
                                           {"DownArrow", KeyCode::Down},
                                           {"Enter", KeyCode::Return}}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative for bytes above 127, hence the cast.
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (std::tolower(left) != std::tolower(right)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const int index = static_cast<int>(key);
    // Count itself is refused too, since its value is one past the last name.
    if (index < 0 || index >= KEY_CODE_COUNT) {
        return NAMES[0];
    }
    return NAMES[static_cast<std::size_t>(index)];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Starts at 1, so the text "None" is an unknown name and gives nullopt, not KeyCode::None. The
    // matching index is cast straight to the key, which is right only while the table keeps the
    // enumerators' order.
    for (std::size_t i = 1; i < NAMES.size(); ++i) {
        if (SameIgnoringCase(NAMES[i], name)) {
            return static_cast<KeyCode>(i);
        }
    }
    for (const Alias& alias : ALIASES) {
        if (SameIgnoringCase(alias.Name, name)) {
            return alias.Key;
        }
    }
    return std::nullopt;
}

}  // namespace engine::input
