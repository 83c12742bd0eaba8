/*
 * Holds the room changes the guided flows share: switching displays, changing the looks of
 * characters and buddy, and finding the highlighter. The functions keep no state; the caller owns
 * the display list and the kept reference.
 */
#include "game/onboarding/OnboardingLooks.h"

#include "engine/core/GameObject.h"
#include "game/levels/DisplayableObject.h"
#include "game/onboarding/OnboardingHighlights.h"
#include "game/paint/MaterialSwapper.h"
#include "game/player/FacialExpressions.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotPart.h"

namespace Pim {

// Returns a list of its own, so a caller can switch the displays off while walking it without
// walking the live instances.
std::vector<engine::Ref<DisplayableObject>> EnabledDisplays() {
    std::vector<engine::Ref<DisplayableObject>> found;
    for (DisplayableObject* display : DisplayableObject::Instances()) {
        found.emplace_back(display);
    }
    return found;
}

void SetDisplaysEnabled(std::span<const engine::Ref<DisplayableObject>> displays, bool enabled) {
    for (const engine::Ref<DisplayableObject>& display : displays) {
        if (DisplayableObject* live = display.Get();
            live != nullptr && live->Enabled() != enabled) {
            live->SetEnabled(enabled);
        }
    }
}

void ApplyCharacterLook(std::span<const engine::Ref<Utils::MaterialSwapper>> swappers,
                        FacialExpressions* face, int variant) {
    for (const engine::Ref<Utils::MaterialSwapper>& swapper : swappers) {
        if (Utils::MaterialSwapper* live = swapper.Get()) {
            live->SetMaterial(variant);
        }
    }
    // The face comes last, so that it re-reads materials the swappers have already changed.
    if (face != nullptr) {
        face->ReinitializeMaterials();
    }
}

void ApplyBuddyLook(Robot* buddy, int variant) {
    if (buddy == nullptr) {
        return;
    }
    // Inactive parts are included, so a part hidden now does not show the old look when it appears
    // later.
    for (RobotPart* part :
         buddy->GetGameObject().GetComponentsInChildren<RobotPart>(engine::IncludeInactive::Yes)) {
        auto* swapper = part->GetGameObject().GetComponent<Utils::MaterialSwapper>();
        if (swapper == nullptr) {
            continue;
        }
        // The order matters: the part picks up the material just set, and its colour then goes
        // onto that material.
        swapper->SetMaterial(variant);
        part->ReinitializeMaterial();
        part->UpdateColor();
    }
}

OnboardingHighlights* KeptHighlighter(engine::Ref<OnboardingHighlights>& kept) {
    // An empty result is not remembered: while no highlighter is found, each call searches again,
    // and one that has gone is looked up anew.
    if (kept.Get() == nullptr) {
        kept = engine::Ref<OnboardingHighlights>(OnboardingHighlights::FindInScene());
    }
    return kept.Get();
}

}  // namespace Pim
