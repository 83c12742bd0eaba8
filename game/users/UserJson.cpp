// Index:
//   the Json type and the member names this build knows
//   writing: member by member into one string, formatted as the library formats, unknown members
//            after the known ones
//   reading: Reader (member by member, with the reason of a failure), unknown members kept
//   Write and Read

#include "game/users/UserJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace Pim::Users::UserJson {
namespace {

using namespace std::string_view_literals;

// Members keep their order, and numbers with a fraction are floats: they read back with float
// rounding, and the library writes a float with the fewest digits that read back to it (0.654902,
// not the 0.6549019813537598 of its double), so every channel makes the trip unchanged.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// The members this build knows, in the order Write writes them.
constexpr std::array<std::string_view, 16> PROFILE_MEMBERS = {
    "Id",
    "Name",
    "TreasuresCollected",
    "UnopenedRobotParts",
    "UnlockedRobotParts",
    "BuiltRobots",
    "LastOpenRobotBox",
    "FirstBoxOpened",
    "BuddyHead",
    "BuddyBody",
    "BuddyLegs",
    "BuddyHeadColor",
    "BuddyBodyColor",
    "BuddyLegsColor",
    "LastLevelFinished",
    "CurrentOnboardingStage",
};
constexpr std::array<std::string_view, 6> BLUEPRINT_MEMBERS = {
    "Head", "Body", "Legs", "HeadColor", "BodyColor", "LegsColor",
};

template <std::size_t N>
bool IsKnown(const std::array<std::string_view, N>& known, std::string_view name) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

std::string Dump(const Json& value) {
    // A name with bytes that are not UTF-8 is still saved (with U+FFFD in their place) rather
    // than throwing and losing the whole save.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writing. Every profile has the same members in the same order, so its text is written member
// by member straight into one reserved string. Each value is formatted exactly as the library's
// serialiser formats it (the text must not change between builds, which read each other's saves):
// strings with the same escapes, integers in decimal, channels by the library's own float
// formatting. A string that is not UTF-8 is rare enough to be handed to the library itself, which
// puts U+FFFD in place of the bad bytes.

// The length of the well-formed UTF-8 sequence that starts at `at` (which is not ASCII), or 0
// when the bytes there are not one: overlong forms, surrogates and code points past U+10FFFF are
// not UTF-8.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t place) {
        return place < text.size() ? static_cast<unsigned char>(text[place]) : 0U;
    };
    const auto within = [](unsigned value, unsigned low, unsigned high) {
        return value >= low && value <= high;
    };
    const unsigned lead = byte(at);
    const unsigned second = byte(at + 1);
    if (within(lead, 0xC2, 0xDF)) {
        return within(second, 0x80, 0xBF) ? 2 : 0;
    }
    if (within(lead, 0xE0, 0xEF)) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return within(second, low, high) && within(byte(at + 2), 0x80, 0xBF) ? 3 : 0;
    }
    if (within(lead, 0xF0, 0xF4)) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return within(second, low, high) && within(byte(at + 2), 0x80, 0xBF) &&
                       within(byte(at + 3), 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

// Appends `value` as a JSON string: quotes, backslashes and control characters escaped (the
// short escapes where JSON has them, \u00xx otherwise), everything else as it is.
void AppendString(std::string& text, std::string_view value) {
    const std::size_t opening = text.size();
    text += '"';
    std::size_t copied = 0;
    std::size_t at = 0;
    while (at < value.size()) {
        const auto byte = static_cast<unsigned char>(value[at]);
        if (byte >= 0x80) {
            const std::size_t length = Utf8SequenceLength(value, at);
            if (length == 0) {
                text.resize(opening);
                text += Dump(Json(std::string(value)));
                return;
            }
            at += length;
            continue;
        }
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        text.append(value, copied, at - copied);
        text += '\\';
        switch (byte) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case '\b':
                text += 'b';
                break;
            case '\t':
                text += 't';
                break;
            case '\n':
                text += 'n';
                break;
            case '\f':
                text += 'f';
                break;
            case '\r':
                text += 'r';
                break;
            default: {
                constexpr std::string_view digits = "0123456789abcdef";
                text += "u00"sv;
                text += digits[byte >> 4U];
                text += digits[byte & 0xFU];
                break;
            }
        }
        copied = ++at;
    }
    text.append(value, copied, value.size() - copied);
    text += '"';
}

void AppendInt(std::string& text, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), written.ptr);
}

// The text the library writes for a colour: {"r":..,"g":..,"b":..,"a":..}, each channel with
// the fewest digits that read back to the same float, ".0" on whole numbers, an exponent below
// 1e-4 and from 1e6 up. JSON has no NaN or infinity; such a channel is written as 0 so the
// profile stays readable. Paint comes from a small palette, so colours repeat: the texts of the
// colours written lately are kept by the bits of their channels (per thread), and a colour among
// them is not formatted again.
class ColorTexts {
public:
    std::string_view Text(const engine::Color& color) {
        std::array<std::uint32_t, 4> bits{};
        const float channels[] = {color.R, color.G, color.B, color.A};
        std::uint32_t hash = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            bits[i] = std::bit_cast<std::uint32_t>(std::isfinite(channels[i]) ? channels[i] : 0.0F);
            hash = (hash ^ bits[i]) * 2654435761U;
        }
        Entry& entry = entries[hash >> (32U - ENTRY_BITS)];
        if (entry.Length == 0 || entry.Bits != bits) {
            entry.Bits = bits;
            entry.Length = Format(bits, entry.Text);
        }
        return {entry.Text.data(), entry.Length};
    }

private:
    static constexpr unsigned ENTRY_BITS = 6;
    // The longest text: four 15-character channels ("-1.17549435e-38") and 21 characters around
    // them; the library's formatting asks for room for 15 characters at each channel.
    using Buffer = std::array<char, 96>;

    static std::uint8_t Format(const std::array<std::uint32_t, 4>& bits, Buffer& text) {
        constexpr std::string_view names[] = {R"({"r":)", R"(,"g":)", R"(,"b":)", R"(,"a":)"};
        char* at = text.data();
        for (std::size_t i = 0; i < 4; ++i) {
            at = std::copy(names[i].begin(), names[i].end(), at);
            at = nlohmann::detail::to_chars(at, text.data() + text.size(),
                                            std::bit_cast<float>(bits[i]));
        }
        *at++ = '}';
        return static_cast<std::uint8_t>(at - text.data());
    }

    struct Entry {
        std::array<std::uint32_t, 4> Bits{};
        std::uint8_t Length = 0;  // 0: nothing kept here yet
        Buffer Text{};
    };
    std::array<Entry, std::size_t{1} << ENTRY_BITS> entries{};
};

void AppendColor(std::string& text, const engine::Color& color) {
    thread_local ColorTexts texts;
    text += texts.Text(color);
}

void AppendStrings(std::string& text, const std::vector<std::string>& values) {
    text += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        AppendString(text, values[i]);
    }
    text += ']';
}

// Appends ',"name":value' for each unknown member. A member that shares a known name, or whose
// value is not JSON text, is left out, so the object stays one that reads.
template <std::size_t N>
void AppendUnknownMembers(std::string& text, const std::vector<User::UnknownMember>& members,
                          const std::array<std::string_view, N>& known) {
    for (const User::UnknownMember& member : members) {
        if (IsKnown(known, member.Name) || engine::JsonNestsDeeperThan(member.Value) ||
            !nlohmann::json::accept(member.Value)) {
            continue;
        }
        text += ',';
        AppendString(text, member.Name);
        text += ':';
        text += member.Value;
    }
}

void AppendBlueprint(std::string& text, const User::RobotBlueprint& robot) {
    text += R"({"Head":)"sv;
    AppendString(text, robot.Head);
    text += R"(,"Body":)"sv;
    AppendString(text, robot.Body);
    text += R"(,"Legs":)"sv;
    AppendString(text, robot.Legs);
    text += R"(,"HeadColor":)"sv;
    AppendColor(text, robot.HeadColor);
    text += R"(,"BodyColor":)"sv;
    AppendColor(text, robot.BodyColor);
    text += R"(,"LegsColor":)"sv;
    AppendColor(text, robot.LegsColor);
    AppendUnknownMembers(text, robot.UnknownMembers, BLUEPRINT_MEMBERS);
    text += '}';
}

// Room for the text of `user` as a child's profile usually is: the member names and colours,
// about 200 bytes a blueprint, the strings with their quotes. Escapes and unknown members grow
// the string past it.
std::size_t ExpectedLength(const User& user) {
    std::size_t length = 512 + 224 * user.BuiltRobots.size() + user.Id.size() + user.Name.size() +
                         user.BuddyHead.size() + user.BuddyBody.size() + user.BuddyLegs.size();
    for (const auto* parts : {&user.UnopenedRobotParts, &user.UnlockedRobotParts}) {
        for (const std::string& part : *parts) {
            length += part.size() + 3;
        }
    }
    for (const User::RobotBlueprint& robot : user.BuiltRobots) {
        length += robot.Head.size() + robot.Body.size() + robot.Legs.size();
    }
    return length;
}

// Reading. Each call fills `into` from the member `name` of `object` when that member has the
// right shape (a missing member leaves `into` as it is) and returns true; otherwise it leaves a
// description in Error and returns false.
class Reader {
public:
    std::string Error;

    bool String(const Json& object, const char* name, std::string& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_string()) {
            return Fail(name, "is not a string");
        }
        into = member->get_ref<const std::string&>();
        return true;
    }

    bool Int(const Json& object, const char* name, std::int32_t& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (member->is_number_unsigned()) {
            const auto value = member->get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return Fail(name, "does not fit in 32 bits");
            }
            into = static_cast<std::int32_t>(value);
            return true;
        }
        if (member->is_number_integer()) {
            const auto value = member->get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return Fail(name, "does not fit in 32 bits");
            }
            into = static_cast<std::int32_t>(value);
            return true;
        }
        return Fail(name, "is not an integer");
    }

    bool Bool(const Json& object, const char* name, bool& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_boolean()) {
            return Fail(name, "is not true or false");
        }
        into = member->get<bool>();
        return true;
    }

    bool Strings(const Json& object, const char* name, std::vector<std::string>& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_array()) {
            return Fail(name, "is not an array");
        }
        std::vector<std::string> items;
        items.reserve(member->size());
        for (const Json& item : *member) {
            if (!item.is_string()) {
                return Fail(name, "holds something that is not a string");
            }
            items.push_back(item.get_ref<const std::string&>());
        }
        into = std::move(items);
        return true;
    }

    bool Color(const Json& object, const char* name, engine::Color& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_object()) {
            return Fail(name, "is not a colour object");
        }
        return Channel(*member, name, "r", into.R) && Channel(*member, name, "g", into.G) &&
               Channel(*member, name, "b", into.B) && Channel(*member, name, "a", into.A);
    }

    bool Blueprints(const Json& object, const char* name, std::vector<User::RobotBlueprint>& into) {
        const Json* member = Find(object, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_array()) {
            return Fail(name, "is not an array");
        }
        std::vector<User::RobotBlueprint> blueprints;
        blueprints.reserve(member->size());
        for (const Json& item : *member) {
            if (!item.is_object()) {
                return Fail(name, "holds something that is not a blueprint object");
            }
            User::RobotBlueprint blueprint;
            if (!String(item, "Head", blueprint.Head) || !String(item, "Body", blueprint.Body) ||
                !String(item, "Legs", blueprint.Legs) ||
                !Color(item, "HeadColor", blueprint.HeadColor) ||
                !Color(item, "BodyColor", blueprint.BodyColor) ||
                !Color(item, "LegsColor", blueprint.LegsColor)) {
                Error = std::string(name) + ": " + Error;
                return false;
            }
            blueprints.push_back(std::move(blueprint));
        }
        into = std::move(blueprints);
        return true;
    }

private:
    static const Json* Find(const Json& object, const char* name) {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &*found;
    }

    bool Channel(const Json& color, const char* colorName, const char* name, float& into) {
        const Json* member = Find(color, name);
        if (member == nullptr) {
            return true;
        }
        if (!member->is_number()) {
            return Fail(std::string(colorName) + "." + name, "is not a number");
        }
        into = member->get<float>();
        return true;
    }

    bool Fail(const std::string& name, const char* what) {
        Error = "member \"" + name + "\" " + what;
        return false;
    }
};

template <std::size_t N>
bool HasMembersBeyond(const Json& object, const std::array<std::string_view, N>& known) {
    for (const auto& [name, value] : object.items()) {
        if (!IsKnown(known, name)) {
            return true;
        }
    }
    return false;
}

// True when the profile, or one of its blueprints, has a member this build does not know.
bool HasUnknownMembers(const Json& profile) {
    if (HasMembersBeyond(profile, PROFILE_MEMBERS)) {
        return true;
    }
    const auto robots = profile.find("BuiltRobots");
    return robots != profile.end() &&
           std::any_of(robots->begin(), robots->end(), [](const Json& robot) {
               return HasMembersBeyond(robot, BLUEPRINT_MEMBERS);
           });
}

template <std::size_t N>
std::vector<User::UnknownMember> UnknownMembersOf(const nlohmann::ordered_json& object,
                                                  const std::array<std::string_view, N>& known) {
    std::vector<User::UnknownMember> members;
    for (const auto& [name, value] : object.items()) {
        if (!IsKnown(known, name)) {
            members.push_back(User::UnknownMember{
                name,
                value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
        }
    }
    return members;
}

// Keeps the members `user` does not know. The text is read again with numbers as doubles, so a
// number a later build saved is written back with all of its digits, not rounded to a float.
// The text already read once, so it reads again.
void KeepUnknownMembers(std::string_view text, User& user) {
    const auto exact = nlohmann::ordered_json::parse(text.begin(), text.end());
    user.UnknownMembers = UnknownMembersOf(exact, PROFILE_MEMBERS);
    const auto robots = exact.find("BuiltRobots");
    if (robots == exact.end()) {
        return;
    }
    for (std::size_t i = 0; i < user.BuiltRobots.size() && i < robots->size(); ++i) {
        user.BuiltRobots[i].UnknownMembers = UnknownMembersOf((*robots)[i], BLUEPRINT_MEMBERS);
    }
}

}  // namespace

std::string Write(const User& user) {
    std::string text;
    text.reserve(ExpectedLength(user));
    text += R"({"Id":)"sv;
    AppendString(text, user.Id);
    text += R"(,"Name":)"sv;
    AppendString(text, user.Name);
    text += R"(,"TreasuresCollected":)"sv;
    AppendInt(text, user.TreasuresCollected);
    text += R"(,"UnopenedRobotParts":)"sv;
    AppendStrings(text, user.UnopenedRobotParts);
    text += R"(,"UnlockedRobotParts":)"sv;
    AppendStrings(text, user.UnlockedRobotParts);
    text += R"(,"BuiltRobots":[)"sv;
    for (std::size_t i = 0; i < user.BuiltRobots.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        AppendBlueprint(text, user.BuiltRobots[i]);
    }
    text += R"(],"LastOpenRobotBox":)"sv;
    AppendInt(text, user.LastOpenRobotBox);
    text += R"(,"FirstBoxOpened":)"sv;
    text += user.FirstBoxOpened ? "true"sv : "false"sv;
    text += R"(,"BuddyHead":)"sv;
    AppendString(text, user.BuddyHead);
    text += R"(,"BuddyBody":)"sv;
    AppendString(text, user.BuddyBody);
    text += R"(,"BuddyLegs":)"sv;
    AppendString(text, user.BuddyLegs);
    text += R"(,"BuddyHeadColor":)"sv;
    AppendColor(text, user.BuddyHeadColor);
    text += R"(,"BuddyBodyColor":)"sv;
    AppendColor(text, user.BuddyBodyColor);
    text += R"(,"BuddyLegsColor":)"sv;
    AppendColor(text, user.BuddyLegsColor);
    text += R"(,"LastLevelFinished":)"sv;
    AppendInt(text, user.LastLevelFinished);
    text += R"(,"CurrentOnboardingStage":)"sv;
    AppendInt(text, static_cast<std::int32_t>(user.CurrentOnboardingStage));
    AppendUnknownMembers(text, user.UnknownMembers, PROFILE_MEMBERS);
    text += '}';
    return text;
}

ReadResult Read(std::string_view text) {
    ReadResult result;
    // The order-keeping object copies its members recursively when it grows, so a deep value
    // ahead of another member would run out of stack; no profile comes near this depth.
    if (engine::JsonNestsDeeperThan(text)) {
        result.Error =
            "the text nests deeper than " + std::to_string(engine::MAX_JSON_DEPTH) + " levels";
        return result;
    }
    Json object;
    try {
        object = Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        result.Error = error.what();
        return result;
    }
    if (!object.is_object()) {
        result.Error = "the text is not a JSON object";
        return result;
    }
    User user;
    Reader read;
    std::int32_t stage = 0;
    const bool ok = read.String(object, "Id", user.Id) && read.String(object, "Name", user.Name) &&
                    read.Int(object, "TreasuresCollected", user.TreasuresCollected) &&
                    read.Strings(object, "UnopenedRobotParts", user.UnopenedRobotParts) &&
                    read.Strings(object, "UnlockedRobotParts", user.UnlockedRobotParts) &&
                    read.Blueprints(object, "BuiltRobots", user.BuiltRobots) &&
                    read.Int(object, "LastOpenRobotBox", user.LastOpenRobotBox) &&
                    read.Bool(object, "FirstBoxOpened", user.FirstBoxOpened) &&
                    read.String(object, "BuddyHead", user.BuddyHead) &&
                    read.String(object, "BuddyBody", user.BuddyBody) &&
                    read.String(object, "BuddyLegs", user.BuddyLegs) &&
                    read.Color(object, "BuddyHeadColor", user.BuddyHeadColor) &&
                    read.Color(object, "BuddyBodyColor", user.BuddyBodyColor) &&
                    read.Color(object, "BuddyLegsColor", user.BuddyLegsColor) &&
                    read.Int(object, "LastLevelFinished", user.LastLevelFinished) &&
                    read.Int(object, "CurrentOnboardingStage", stage);
    if (!ok) {
        result.Error = read.Error;
        return result;
    }
    // A stage this build does not name is kept as its number, so saving the profile again does
    // not lose progress a newer build recorded.
    user.CurrentOnboardingStage = static_cast<User::OnboardingStage>(stage);
    if (HasUnknownMembers(object)) {
        try {
            KeepUnknownMembers(text, user);
        } catch (const nlohmann::json::exception& error) {
            result.Error = error.what();
            return result;
        }
    }
    result.Profile = std::move(user);
    return result;
}

}  // namespace Pim::Users::UserJson
