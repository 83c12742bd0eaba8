#pragma once
// The saved form of a profile: one JSON object.
//
// Members are named exactly as the fields of User and come in the order User declares them;
// strings are JSON strings, the 32-bit integers numbers, FirstBoxOpened true or false,
// CurrentOnboardingStage its number, the part lists arrays of strings, each colour an object
// {"r","g","b","a"} of numbers and each blueprint an object {"Head","Body","Legs","HeadColor",
// "BodyColor","LegsColor"}. The members a later build saved (UnknownMembers, see Read) follow
// the known ones of their object. The text is compact (no spaces or line breaks).
//
// Read(Write(user)) gives back the same record: any text a child types (quotes, backslashes,
// emoji, control characters, NUL) comes back unchanged, and every colour channel comes back as
// the same float. Two things cannot be written as JSON and are changed on the way: bytes that are
// not UTF-8 become U+FFFD, and a colour channel that is NaN or infinite is written as 0. Colour
// channels are written with the fewest digits that read back to the same float (167/255 is written
// 0.654902).

#include <optional>
#include <string>
#include <string_view>

#include "game/users/User.h"

namespace Pim::Users::UserJson {

std::string Write(const User& user);

struct ReadResult {
    // The record, or empty when the text is not a profile.
    std::optional<User> Profile;
    // Why it is not: the parser's report, or the member that has the wrong shape.
    std::string Error;
};

// Parses the text Write makes. A member that is missing keeps the value of an empty record (an
// empty string or list, 0, false, a colour of all zeros); a member of the wrong kind (a number
// where a string belongs, an integer outside 32 bits, anything but an object at the top) makes
// the whole text unreadable, and so does text that nests objects and arrays deeper than
// engine::MAX_JSON_DEPTH (it is refused before it is parsed). Never throws.
//
// Members it does not know (a later build's) go to UnknownMembers of the profile or of the
// blueprint they are in, in their saved order and with their values exactly (numbers with all
// their digits), and Write puts them back after the known members; members a colour object does
// not know are dropped. An unknown member that Write would not write back (it shares a known
// name, or its value is not JSON text) is left out.
ReadResult Read(std::string_view text);

}  // namespace Pim::Users::UserJson
