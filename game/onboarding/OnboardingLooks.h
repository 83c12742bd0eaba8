#pragma once

// What both guided flows do to the room: the machines they switch off and on, and the looks
// (material variants) of the characters and the buddy. Variant 1 is the look while the guide
// presents a station, variant 0 the normal one.

#include <span>
#include <vector>

#include "engine/core/Ref.h"

namespace Pim {

class DisplayableObject;
class FacialExpressions;
class OnboardingHighlights;
class Robot;
namespace Utils {
class MaterialSwapper;
}

// Every enabled display of the loaded scenes, in the order they were enabled.
std::vector<engine::Ref<DisplayableObject>> EnabledDisplays();
// Enables or disables each display still there.
void SetDisplaysEnabled(std::span<const engine::Ref<DisplayableObject>> displays, bool enabled);

// Every character swapper takes `variant`, then the guide's face re-reads its materials.
void ApplyCharacterLook(std::span<const engine::Ref<Utils::MaterialSwapper>> swappers,
                        FacialExpressions* face, int variant);
// Every part of the buddy that has a swapper takes `variant`, re-reads its material and
// re-applies its colour.
void ApplyBuddyLook(Robot* buddy, int variant);

// The highlighter kept in `kept`, looked up in the scene on first use.
OnboardingHighlights* KeptHighlighter(engine::Ref<OnboardingHighlights>& kept);

}  // namespace Pim
