#pragma once
// One child's profile: everything the game remembers about them.
//
// A plain record; every field is public and saved (UserJson.h gives the saved form). Other
// modules change the fields of UserData::CurrentUser() in place and then call
// UserData::SaveAllUsers(); nothing else writes saved profile state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Color.h"

namespace Pim::Users {

struct User {
    // The name a new profile gets, with {0} standing for its 1-based position in the list.
    static constexpr std::string_view DefaultName = "Spelare {0}";

    // How far the child got through the guided flows; saved as its number.
    enum class OnboardingStage : std::int32_t {
        FirstTime = 0,
        BoxOpening = 1,
        Finished = 2,
    };

    // A member of a saved object that this build does not know, as a later build wrote it: its
    // name and its value as JSON text. Saving writes it back after the known members, so an
    // older build never destroys what a newer one saved.
    struct UnknownMember {
        std::string Name;
        std::string Value;

        friend bool operator==(const UnknownMember&, const UnknownMember&) = default;
    };

    // A saved robot: one part identifier per slot (empty: no part there) and the paint of each.
    struct RobotBlueprint {
        std::string Head;
        std::string Body;
        std::string Legs;
        engine::Color HeadColor;
        engine::Color BodyColor;
        engine::Color LegsColor;
        // Members of the saved blueprint that this build does not know, in saved order.
        std::vector<UnknownMember> UnknownMembers = {};

        friend bool operator==(const RobotBlueprint&, const RobotBlueprint&) = default;
    };

    // 16 lowercase hexadecimal digits, unique among the profiles; the key of the saved entry.
    std::string Id;
    // Shown in the profile menu.
    std::string Name;
    std::int32_t TreasuresCollected = 0;
    // Part identifiers collected in levels and waiting in a reward box, oldest first.
    std::vector<std::string> UnopenedRobotParts;
    // Part identifiers the child may build with.
    std::vector<std::string> UnlockedRobotParts;
    // One blueprint per robot box of the workshop, by box index.
    std::vector<RobotBlueprint> BuiltRobots;
    // Index of the robot box shown last.
    std::int32_t LastOpenRobotBox = 0;
    // True once the child has opened a reward box.
    bool FirstBoxOpened = false;
    // Part identifiers of the buddy robot; empty: no part in that slot.
    std::string BuddyHead;
    std::string BuddyBody;
    std::string BuddyLegs;
    engine::Color BuddyHeadColor;
    engine::Color BuddyBodyColor;
    engine::Color BuddyLegsColor;
    // Highest level number finished; only ever raised.
    std::int32_t LastLevelFinished = 0;
    OnboardingStage CurrentOnboardingStage = OnboardingStage::FirstTime;
    // Members of the saved profile that this build does not know, in saved order.
    std::vector<UnknownMember> UnknownMembers;

    // The colour every buddy part starts with: (167, 121, 71) of 255, opaque.
    static constexpr engine::Color DefaultBuddyColor() {
        return {167.0f / 255.0f, 121.0f / 255.0f, 71.0f / 255.0f, 1.0f};
    }
    // The parts every new profile may build with, in this order.
    static const std::vector<std::string>& DefaultUnlockedParts();

    // DefaultName with {0} replaced by `position` (1-based): "Spelare 3".
    static std::string FormatDefaultName(int position);

    // Fills this record with the defaults of a new profile; only the Id and the unknown members
    // stay. The name counts
    // this very record's position in UserData's list, so the record must already be in it: one
    // that is not throws the invalid-argument error of UserData::UserIndex.
    void SetDefaultInformation();

    // Profile equality as the menus see it: equal Id, Name and TreasuresCollected. Every other
    // field is ignored. (Identity, not equality, decides whether a record is a loaded profile.)
    static bool Equals(const User& a, const User& b);
    // Every field equal: the saved forms of the two are the same text.
    friend bool operator==(const User&, const User&) = default;
};

}  // namespace Pim::Users
