// Index:
//   the Json type and the member names this build knows
//   writing: Document (one reused document per thread), unknown members put back after it
//   reading: Reader (member by member, with the reason of a failure), unknown members kept
//   Write and Read

#include "game/users/UserJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace Pim::Users::UserJson {
namespace {

// Members keep their order, and numbers with a fraction are floats: they are written with the
// fewest digits that read back to the same float (0.654902, not the 0.6549019813537598 of its
// double) and read back with float rounding, so every channel makes the trip unchanged.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// The members this build knows, in the order they are written.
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
constexpr std::size_t BUILT_ROBOTS_PLACE = 5;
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

bool HasUnknownMembers(const User& user) {
    return !user.UnknownMembers.empty() ||
           std::any_of(
               user.BuiltRobots.begin(), user.BuiltRobots.end(),
               [](const User::RobotBlueprint& robot) { return !robot.UnknownMembers.empty(); });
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
        text += Dump(Json(member.Name));
        text += ':';
        text += member.Value;
    }
}

// The text of `object` (which has members) with the unknown members after its own.
template <std::size_t N>
void AppendObject(std::string& text, const Json& object,
                  const std::vector<User::UnknownMember>& members,
                  const std::array<std::string_view, N>& known) {
    text += Dump(object);
    text.pop_back();
    AppendUnknownMembers(text, members, known);
    text += '}';
}

// Writing. Every profile has the same shape, so one document of that shape is kept per thread
// and only its values are replaced for each write: the strings keep their buffers, and nothing
// is allocated for the members themselves. Members are reached by their place in the object,
// which is the order they are made in below.
class Document {
public:
    Document() : root(Json::object()), blueprint(Json::object()) {
        for (const char* name : {"Head", "Body", "Legs"}) {
            blueprint[name] = std::string();
        }
        for (const char* name : {"HeadColor", "BodyColor", "LegsColor"}) {
            blueprint[name] = NewColor();
        }
        root["Id"] = std::string();
        root["Name"] = std::string();
        root["TreasuresCollected"] = std::int64_t{0};
        root["UnopenedRobotParts"] = Json::array();
        root["UnlockedRobotParts"] = Json::array();
        root["BuiltRobots"] = Json::array();
        root["LastOpenRobotBox"] = std::int64_t{0};
        root["FirstBoxOpened"] = false;
        root["BuddyHead"] = std::string();
        root["BuddyBody"] = std::string();
        root["BuddyLegs"] = std::string();
        root["BuddyHeadColor"] = NewColor();
        root["BuddyBodyColor"] = NewColor();
        root["BuddyLegsColor"] = NewColor();
        root["LastLevelFinished"] = std::int64_t{0};
        root["CurrentOnboardingStage"] = std::int64_t{0};
    }

    std::string Write(const User& user) {
        SetText(Member(root, 0), user.Id);
        SetText(Member(root, 1), user.Name);
        SetInt(Member(root, 2), user.TreasuresCollected);
        SetTexts(Member(root, 3), user.UnopenedRobotParts);
        SetTexts(Member(root, 4), user.UnlockedRobotParts);
        auto& robots = Member(root, 5).get_ref<Json::array_t&>();
        robots.resize(user.BuiltRobots.size(), blueprint);
        for (std::size_t i = 0; i < robots.size(); ++i) {
            const User::RobotBlueprint& robot = user.BuiltRobots[i];
            SetText(Member(robots[i], 0), robot.Head);
            SetText(Member(robots[i], 1), robot.Body);
            SetText(Member(robots[i], 2), robot.Legs);
            SetColor(Member(robots[i], 3), robot.HeadColor);
            SetColor(Member(robots[i], 4), robot.BodyColor);
            SetColor(Member(robots[i], 5), robot.LegsColor);
        }
        SetInt(Member(root, 6), user.LastOpenRobotBox);
        Member(root, 7).get_ref<bool&>() = user.FirstBoxOpened;
        SetText(Member(root, 8), user.BuddyHead);
        SetText(Member(root, 9), user.BuddyBody);
        SetText(Member(root, 10), user.BuddyLegs);
        SetColor(Member(root, 11), user.BuddyHeadColor);
        SetColor(Member(root, 12), user.BuddyBodyColor);
        SetColor(Member(root, 13), user.BuddyLegsColor);
        SetInt(Member(root, 14), user.LastLevelFinished);
        SetInt(Member(root, 15), static_cast<std::int32_t>(user.CurrentOnboardingStage));
        return HasUnknownMembers(user) ? WriteWithUnknownMembers(user) : Dump(root);
    }

private:
    // The same text as Dump(root), member by member, with each object's unknown members after
    // its known ones.
    std::string WriteWithUnknownMembers(const User& user) const {
        std::string text = "{";
        const auto& members = root.get_ref<const Json::object_t&>();
        for (std::size_t place = 0; place < members.size(); ++place) {
            const auto& [name, value] = *(members.begin() + static_cast<std::ptrdiff_t>(place));
            if (place > 0) {
                text += ',';
            }
            text += Dump(Json(name));
            text += ':';
            if (place != BUILT_ROBOTS_PLACE) {
                text += Dump(value);
                continue;
            }
            const auto& robots = value.get_ref<const Json::array_t&>();
            text += '[';
            for (std::size_t i = 0; i < robots.size(); ++i) {
                if (i > 0) {
                    text += ',';
                }
                AppendObject(text, robots[i], user.BuiltRobots[i].UnknownMembers,
                             BLUEPRINT_MEMBERS);
            }
            text += ']';
        }
        AppendUnknownMembers(text, user.UnknownMembers, PROFILE_MEMBERS);
        text += '}';
        return text;
    }

    static Json NewColor() {
        Json color = Json::object();
        for (const char* name : {"r", "g", "b", "a"}) {
            color[name] = 0.0f;
        }
        return color;
    }
    static Json& Member(Json& object, std::size_t place) {
        return (object.get_ref<Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(place))
            ->second;
    }
    static void SetText(Json& slot, const std::string& value) {
        slot.get_ref<std::string&>() = value;
    }
    static void SetInt(Json& slot, std::int32_t value) { slot.get_ref<std::int64_t&>() = value; }
    // JSON has no NaN or infinity; such a channel is written as 0 so the profile stays readable.
    static void SetColor(Json& slot, const engine::Color& color) {
        const float channels[] = {color.R, color.G, color.B, color.A};
        for (std::size_t i = 0; i < 4; ++i) {
            Member(slot, i).get_ref<float&>() = std::isfinite(channels[i]) ? channels[i] : 0.0f;
        }
    }
    static void SetTexts(Json& slot, const std::vector<std::string>& values) {
        auto& items = slot.get_ref<Json::array_t&>();
        items.resize(values.size(), Json(std::string()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            items[i].get_ref<std::string&>() = values[i];
        }
    }

    Json root;
    Json blueprint;
};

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
    thread_local Document document;
    return document.Write(user);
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
