/*
 * Supplies the defaults of a new profile and the narrow comparison of two profiles. The default
 * name depends on the record's place in the profile store's list.
 */
#include "game/users/User.h"

#include "game/users/UserData.h"

namespace Pim::Users {

const std::vector<std::string>& User::DefaultUnlockedParts() {
    static const std::vector<std::string> parts{"mekko_robot1_head", "mekko_robot1_body",
                                                "mekko_robot1_legs"};
    return parts;
}

std::string User::FormatDefaultName(int position) {
    std::string name(DefaultName);
    const auto placeholder = name.find("{0}");
    // For position 3, "{0}" is found at index 8 of "Spelare {0}" and its three characters become
    // "3". DefaultName must keep the placeholder: without it, replace throws std::out_of_range.
    name.replace(placeholder, 3, std::to_string(position));
    return name;
}

void User::SetDefaultInformation() {
    // Asked first, so a record that is not in the list throws before anything changes.
    const int position = UserData::UserIndex(*this) + 1;
    Name = FormatDefaultName(position);
    TreasuresCollected = 0;
    LastLevelFinished = 0;
    LastOpenRobotBox = 0;
    FirstBoxOpened = false;
    CurrentOnboardingStage = OnboardingStage::FirstTime;
    UnopenedRobotParts.clear();
    BuiltRobots.clear();
    // Copies the shared list, so parts unlocked later by one profile do not reach the others.
    UnlockedRobotParts = DefaultUnlockedParts();
    BuddyHead.clear();
    BuddyBody.clear();
    BuddyLegs.clear();
    BuddyHeadColor = DefaultBuddyColor();
    BuddyBodyColor = DefaultBuddyColor();
    BuddyLegsColor = DefaultBuddyColor();
}

bool User::Equals(const User& a, const User& b) {
    return a.Id == b.Id && a.Name == b.Name && a.TreasuresCollected == b.TreasuresCollected;
}

}  // namespace Pim::Users
