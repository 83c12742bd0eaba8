/*
 * Picks the guided flow that fits the current profile's onboarding stage and starts it through
 * that flow's StateTransition. The flows are looked up among this object's children, and a missing
 * one gives a warning and leaves the room as it is. The manager only reads the stage; moving it on
 * is left to the flows.
 */
#include "game/onboarding/OnboardingManager.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/onboarding/OnboardingBoxOpening.h"
#include "game/onboarding/OnboardingFirstTime.h"
#include "game/users/UserData.h"

namespace Pim {

void OnboardingManager::Start() {
    using Stage = Users::User::OnboardingStage;
    // Asking for the current profile would make one; with none chosen yet there is nobody to
    // guide (the profile menu is choosing).
    if (Users::UserData::CurrentUserId().empty()) {
        return;
    }
    const Users::User& user = Users::UserData::CurrentUser();
    switch (user.CurrentOnboardingStage) {
        case Stage::FirstTime:
            if (auto* flow = GetGameObject().GetComponentInChildren<OnboardingFirstTime>()) {
                flow->StateTransition(OnboardingFirstTime::State::ShowTumbo);
            } else {
                Warning(
                    "No OnboardingFirstTime among the children: the first-time flow cannot run");
            }
            break;
        case Stage::BoxOpening:
            // With nothing to unpack the flow would wait for an item that cannot be taken. The
            // stage stays at BoxOpening, so a later Start checks again.
            if (user.UnopenedRobotParts.empty()) {
                break;
            }
            if (auto* flow = GetGameObject().GetComponentInChildren<OnboardingBoxOpening>()) {
                flow->StateTransition(OnboardingBoxOpening::State::HighlightBoxOpening);
            } else {
                Warning(
                    "No OnboardingBoxOpening among the children: the box-opening flow cannot run");
            }
            break;
        case Stage::Finished:
            break;
    }
}

PIM_REFLECT(OnboardingManager, "Pim.OnboardingManager", .Base<Utils::CustomComponent>());

}  // namespace Pim
