#pragma once

// OnboardingManager: decides when its scene starts which guided flow, if any, runs for the
// current profile, and starts it among its own children:
//  - stage FirstTime: OnboardingFirstTime's ShowTumbo;
//  - stage BoxOpening with at least one unopened part: OnboardingBoxOpening's
//    HighlightBoxOpening;
//  - otherwise nothing, and nothing either while no profile is chosen (it makes none).
// A flow it needs but does not find is reported.

#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class OnboardingManager : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(OnboardingManager);

protected:
    void Start() override;
};

}  // namespace Pim
