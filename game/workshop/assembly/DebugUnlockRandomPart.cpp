/*
 * Gathers candidate names from the parts menus, filters them against the profile and a trial load,
 * then appends one to the profile's own list and reloads the menus. The append must come before
 * the reload, so that the rebuilt menus can take the new part into account.
 */
#include "game/workshop/assembly/DebugUnlockRandomPart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/ArrayExtensions.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "game/workshop/assembly/RobotPartsMenu.h"

namespace Pim {

PIM_REFLECT(DebugUnlockRandomPart, "Pim.DebugUnlockRandomPart",
            .Base<Utils::CustomComponent>().Method("UnlockRandomPart",
                                                   &DebugUnlockRandomPart::UnlockRandomPart));

void DebugUnlockRandomPart::UnlockRandomPart() {
    const std::vector<RobotPartsMenu*> menus =
        engine::FindObjectsOfType<RobotPartsMenu>(engine::IncludeInactive::Yes);
    // A reference, not a copy: the push_back below changes the profile's list itself.
    std::vector<std::string>& unlocked = Users::UserData::CurrentUser().UnlockedRobotParts;
    std::vector<std::string> locked;
    for (const RobotPartsMenu* menu : menus) {
        for (const std::string& name : menu->RobotParts) {
            // A name listed by two menus is taken once, so it is neither loaded twice nor given
            // double odds: lists A, B and B, C leave three candidates.
            if (std::find(locked.begin(), locked.end(), name) != locked.end() ||
                std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end()) {
                continue;
            }
            // Only templates that load as parts count; the check makes a copy and drops it.
            RobotPart* part = RobotPart::LoadRobotPart(name);
            if (part == nullptr) {
                continue;
            }
            part->GetGameObject().SetActive(false);
            engine::Destroy(part->GetGameObject());
            locked.push_back(name);
        }
    }
    // This also guards front() below, which needs at least one element.
    if (locked.empty()) {
        return;
    }
    unlocked.push_back(Utils::ArrayExtensions::Shuffled(locked).front());
    for (RobotPartsMenu* menu : menus) {
        menu->Reload();
    }
}

}  // namespace Pim
