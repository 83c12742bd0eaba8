/*
 * Runs the onboarding step in which the player opens the box room and collects an item.
 * StartOnboarding enters HighlightBoxOpening, which leaves that room as the one enabled display;
 * its opening leads to OpenBox, and ItemCollected then brings the displays back and saves the
 * user's progress. Look changes are only requested through setMaterial, and LateUpdate applies
 * them later. currentState stays at OpenBox after the end, so waitingForItem is what tells a
 * finished flow from a waiting one.
 */
#include "game/onboarding/OnboardingBoxOpening.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/levels/DisplayableObject.h"
#include "game/onboarding/OnboardingHighlights.h"
#include "game/onboarding/OnboardingLooks.h"
#include "game/paint/MaterialSwapper.h"
#include "game/player/FacialExpressions.h"
#include "game/robot/Robot.h"
#include "game/users/UserData.h"

namespace Pim {

using Highlight = OnboardingHighlights::Highlight;

// Each case sets the state before calling its start method, so code run from there already sees
// the new state.
void OnboardingBoxOpening::StateTransition(State state) {
    switch (state) {
        case State::None:
            currentState = state;
            break;
        case State::HighlightBoxOpening:
            currentState = state;
            StartHighlightBoxOpening();
            break;
        case State::OpenBox:
            currentState = state;
            StartOpenBox();
            break;
    }
}

void OnboardingBoxOpening::StartOnboarding() {
    StateTransition(State::HighlightBoxOpening);
}

void OnboardingBoxOpening::OnEnable() {
    currentState = State::None;
}

void OnboardingBoxOpening::OnDisable() {
    // As the first-time flow: switched off, it waits for nothing.
    voice.Forget();
    // Without this, the room opening later would still move a disabled flow on to OpenBox.
    roomOpens.Disconnect();
    waitingForItem = false;
}

void OnboardingBoxOpening::StartHighlightBoxOpening() {
    // The room sets itself closable as it starts: shut that a frame later.
    CallAfterFrames(1, [this] { OnSetCanAnimateOut.Invoke(false); });
    setMaterial = 1;
    if (OnboardingHighlights* lights = KeptHighlighter(highlighter)) {
        lights->TransitionTo(Highlight::BoxOpening);
    }
    // Taken before anything is switched off, because ItemCollected enables exactly this list
    // again. The copy without the room is the one disabled here.
    displays = EnabledDisplays();
    DisplayableObject* room = BoxOpeningDisplayableObject.Get();
    std::vector<engine::Ref<DisplayableObject>> others = displays;
    std::erase_if(others, [room](const engine::Ref<DisplayableObject>& display) {
        return display.Get() == room;
    });
    SetDisplaysEnabled(others, false);
    // No callback is passed: the flow moves on when the room opens, whether or not the line has
    // ended.
    voice.Speak(PresentBoxOpeningVO, VoiceOverFallbackSeconds, VOAnimator.Get(),
                VOAnimatorParamter);
    // The state stays at HighlightBoxOpening in this case, so ItemCollected has no effect.
    if (room == nullptr) {
        Error("No BoxOpeningDisplayableObject: the flow cannot go on");
        return;
    }
    roomOpens = room->AnimateInStarted.Subscribe([this] {
        // Disconnects on the first opening, so reopening the room does not enter OpenBox again.
        roomOpens.Disconnect();
        StateTransition(State::OpenBox);
    });
}

void OnboardingBoxOpening::StartOpenBox() {
    // Sent again as the room opens, so that it stays shut to closing until ItemCollected sends
    // true.
    OnSetCanAnimateOut.Invoke(false);
    waitingForItem = true;
}

void OnboardingBoxOpening::ItemCollected() {
    // An item collected before the room opens, or a second one after the first, changes nothing.
    if (currentState != State::OpenBox || !waitingForItem) {
        return;
    }
    // Cleared before the event is raised, so a listener that calls ItemCollected again returns at
    // once.
    waitingForItem = false;
    OnSetCanAnimateOut.Invoke(true);
    setMaterial = 0;
    if (OnboardingHighlights* lights = KeptHighlighter(highlighter)) {
        // Comes before the transition, whose sound is the one to be skipped.
        lights->SkipNextSound();
        lights->TransitionTo(Highlight::Lit);
    }
    SetDisplaysEnabled(displays, true);
    // Set before saving, so the stored user data has the finished stage.
    Users::UserData::CurrentUser().CurrentOnboardingStage = Users::User::OnboardingStage::Finished;
    Users::UserData::SaveAllUsers();
}

void OnboardingBoxOpening::LateUpdate() {
    // -1 means no change is pending; 1 is requested for the highlight and 0 for the return to
    // normal. If both come before one LateUpdate, only the later is applied.
    if (setMaterial < 0) {
        return;
    }
    ApplyCharacterLook(CharacterMaterialSwappers, nullptr, setMaterial);
    ApplyBuddyLook(Buddy.Get(), setMaterial);
    if (FacialExpressions* face = CharacterFacialExpressions.Get()) {
        // Follows the look changes, so the face is set up again with the materials now in place.
        face->ReinitializeMaterials();
    }
    setMaterial = -1;
}

PIM_REFLECT(
    OnboardingBoxOpening, "Pim.OnboardingBoxOpening",
    .Base<Utils::CustomComponent>()
        .Field("BoxOpeningDisplayableObject", &OnboardingBoxOpening::BoxOpeningDisplayableObject)
        .Field("CharacterMaterialSwappers", &OnboardingBoxOpening::CharacterMaterialSwappers)
        .Field("CharacterFacialExpressions", &OnboardingBoxOpening::CharacterFacialExpressions)
        .Field("Buddy", &OnboardingBoxOpening::Buddy)
        .Field("PresentBoxOpeningVO", &OnboardingBoxOpening::PresentBoxOpeningVO)
        .Field("VOAnimator", &OnboardingBoxOpening::VOAnimator)
        .Field("VOAnimatorParamter", &OnboardingBoxOpening::VOAnimatorParamter)
        .Field("VoiceOverFallbackSeconds", &OnboardingBoxOpening::VoiceOverFallbackSeconds)
        .Tooltip("seconds")
        .Field("OnSetCanAnimateOut", &OnboardingBoxOpening::OnSetCanAnimateOut)
        .Method("StartOnboarding", &OnboardingBoxOpening::StartOnboarding)
        .Method("ItemCollected", &OnboardingBoxOpening::ItemCollected));

}  // namespace Pim
