#pragma once

// Colour text: six hexadecimal digits for red, green and blue ("0AC8FF"), as content and
// settings write colours.

#include <string>
#include <string_view>

#include "game/framework/Color32.h"

namespace Pim::Utils::Colors {

// Two uppercase hexadecimal digits per channel, red, green, blue: six characters, no "#", no
// alpha.
std::string ColorToHex(const Color32& color);

// Every "#" is removed; characters 0–1, 2–3 and 4–5 are the red, green and blue bytes in
// hexadecimal (white space before or after the digits of a pair is allowed); alpha is 255 and
// anything after the sixth character is ignored. Never fails: on text that is too short or a
// pair that is no hexadecimal byte it logs the error "Unable to parse color string: " + the text
// without "#" + ", error: " + what was wrong, keeps the channels parsed so far and leaves the
// rest 0 (alpha still 255).
Color32 HexToColor(std::string_view text);

}  // namespace Pim::Utils::Colors
