#pragma once

// OnboardingBoxOpening: the box-opening flow. The first time a child comes back to the menu room
// with a part to unpack (the profile at the BoxOpening stage), the room is dimmed, the box-opening
// room is lit and is the only machine that opens, and it cannot be closed until the child has
// taken the part out of the box. Then the room lights up, every machine works again, and the
// profile's onboarding is finished for good.
//
//   HighlightBoxOpening  a frame later OnSetCanAnimateOut(false); characters and buddy look 1;
//                        highlight BoxOpening; every enabled display but the room's disabled;
//                        PresentBoxOpeningVO (not awaited)  -> the room starts opening: OpenBox
//   OpenBox              OnSetCanAnimateOut(false)          -> ItemCollected: OnSetCanAnimateOut
//                        (true); looks back to 0; the highlighter back to Lit without its off
//                        sound; the displays enabled again; stage Finished, profiles saved.
//
// The box room is reached through scene events: OnSetCanAnimateOut is wired to its
// SetCanAnimateOut, and its OnCollectItem to ItemCollected, which acts only in OpenBox and once.
// Leaving the scene before the part is taken leaves the stage at BoxOpening. Disabled, the flow
// drops its waits; enabled again it is at None.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"
#include "game/onboarding/GuideVoice.h"

namespace engine {
class Animator;
}

namespace Pim {

class DisplayableObject;
class FacialExpressions;
class OnboardingHighlights;
class Robot;
namespace Utils {
class MaterialSwapper;
}

class OnboardingBoxOpening : public Utils::CustomComponent {
public:
    enum class State { None = 0, HighlightBoxOpening = 1, OpenBox = 2 };

    engine::Ref<DisplayableObject> BoxOpeningDisplayableObject;
    std::vector<engine::Ref<Utils::MaterialSwapper>> CharacterMaterialSwappers;
    engine::Ref<FacialExpressions> CharacterFacialExpressions;
    engine::Ref<Robot> Buddy;
    // The guide's line as the room lights up (a voice-over sound group; empty for none), and the
    // animator that shows the guide speaking.
    std::string PresentBoxOpeningVO;
    engine::Ref<engine::Animator> VOAnimator;
    std::string VOAnimatorParamter = "active";
    float VoiceOverFallbackSeconds = 4.0F;

    // Whether the box room may be closed now.
    engine::EventHook<bool> OnSetCanAnimateOut;

    void StateTransition(State state);
    // StateTransition(HighlightBoxOpening), for scene events.
    void StartOnboarding();
    // The child took the part from the opened box (the room's OnCollectItem).
    void ItemCollected();

    State CurrentState() const { return currentState; }

    PIM_REFLECTABLE(OnboardingBoxOpening);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void StartHighlightBoxOpening();
    void StartOpenBox();

    State currentState = State::None;
    bool waitingForItem = false;
    std::vector<engine::Ref<DisplayableObject>> displays;
    int setMaterial = -1;
    engine::Ref<OnboardingHighlights> highlighter;
    GuideVoice voice;
    engine::Connection roomOpens;
};

}  // namespace Pim
