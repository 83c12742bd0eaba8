#pragma once

// Keys the game reads, by code or by name. Names are the enumerators' own ("Right", "A",
// "Alpha1", "Space") and are matched without regard to case; "LeftArrow", "RightArrow",
// "UpArrow", "DownArrow" and "Enter" are accepted as other names for the same keys.

#include <optional>
#include <string_view>

namespace engine::input {

// KeyCode.cpp keeps the names in the same order.
enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The system's back key: Android's back button or gesture, SDL's AC Back.
    Back,
    Count,
};

inline constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

// The key's name ("Right"); "None" for None and for values out of range.
std::string_view KeyName(KeyCode key);
// The key of a name, or nothing for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine::input
