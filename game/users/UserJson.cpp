#include "game/users/UserJson.h"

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
        // A name with bytes that are not UTF-8 is still saved (with U+FFFD in their place) rather
        // than throwing and losing the whole save.
        return root.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

private:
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
    result.Profile = std::move(user);
    return result;
}

}  // namespace Pim::Users::UserJson
