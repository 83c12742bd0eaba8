/*
 * Drives a new profile through its first visit to the menu room, one state at a time.
 * StateTransition records a state and runs its Start method, which arms the wait that leads to the
 * following state: Speak for the end of a guide line, WaitFor for the end of a display's movement.
 * Looks are only requested on the way and are applied in LateUpdate. The list taken in ShowTumbo
 * is used again in BackToTumbo, so the later states count on the earlier ones having run.
 */
#include "game/onboarding/OnboardingFirstTime.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/levels/DisplayableObject.h"
#include "game/onboarding/OnboardingHighlights.h"
#include "game/onboarding/OnboardingLooks.h"
#include "game/paint/MaterialSwapper.h"
#include "game/player/FacialExpressions.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotModel.h"
#include "game/users/UserData.h"

namespace Pim {

using Highlight = OnboardingHighlights::Highlight;

// The state is stored before its start action runs, so a handler of a scene event raised by that
// action already reads the new state from CurrentState. None has no action and is only recorded.
void OnboardingFirstTime::StateTransition(State state) {
    switch (state) {
        case State::None:
            currentState = state;
            break;
        case State::ShowTumbo:
            currentState = state;
            StartShowTumbo();
            break;
        case State::HighlightBuild:
            currentState = state;
            StartHighlightBuild();
            break;
        case State::BuildRobot:
            currentState = state;
            StartBuildRobot();
            break;
        case State::BackToTumbo:
            currentState = state;
            StartBackToTumbo();
            break;
        case State::HighlightLevelSelect:
            currentState = state;
            StartHighlightLevelSelect();
            break;
        case State::LevelSelectVO:
            currentState = state;
            StartLevelSelectVO();
            break;
        case State::LevelEnabled:
            currentState = state;
            StartLevelEnabled();
            break;
    }
}

void OnboardingFirstTime::StartOnboarding() {
    StateTransition(State::ShowTumbo);
}

void OnboardingFirstTime::OnEnable() {
    currentState = State::None;
}

void OnboardingFirstTime::OnDisable() {
    // A flow switched off waits for nothing: switched on again it starts from None, and a line or
    // a machine of the flow before must not move it.
    voice.Forget();
    // Both connections can be live at once: BuildRobot listens for the station starting to close
    // and for the end of that same closing.
    displayWait.Disconnect();
    closingStarts.Disconnect();
}

void OnboardingFirstTime::StartShowTumbo() {
    setMaterial = 1;
    if (OnboardingHighlights* lights = Highlighter()) {
        lights->TransitionTo(Highlight::Center);
    }
    OnLevelSelectOnboardingStart.Invoke();
    // Collected before the switch-off, because afterwards these machines would no longer count as
    // enabled and the list that BackToTumbo reuses would miss them.
    displays = EnabledDisplays();
    SetDisplaysEnabled(displays, false);
    OnShowTumbo.Invoke();
    OnGuideInterruptable.Invoke(false);
    // The model may still be filling itself from the profile this frame: empty it again on the
    // next one.
    EmptyBuddy();
    CallAfterFrames(1, [this] { EmptyBuddy(); });
    Speak(PresentTumboVO, State::HighlightBuild);
}

void OnboardingFirstTime::StartHighlightBuild() {
    if (OnboardingHighlights* lights = Highlighter()) {
        lights->TransitionTo(Highlight::Build);
    }
    DisplayableObject* build = BuildDisplay.Get();
    // With no station there is no movement to wait for, so the flow stays in HighlightBuild and
    // the machines stay off.
    if (build == nullptr) {
        Error("No BuildDisplay: the flow cannot go on");
        return;
    }
    build->SetEnabled(true);
    WaitFor(build->AnimateInFinished, State::BuildRobot);
}

void OnboardingFirstTime::StartBuildRobot() {
    Speak(PresentBuildVO);
    DisplayableObject* build = BuildDisplay.Get();
    if (build == nullptr) {
        return;
    }
    // Answers one closing only. Left connected, it would ask for look 1 again at a later closing,
    // even after LevelEnabled has put the buddy back to 0.
    closingStarts = build->AnimateOutStarted.Subscribe([this] {
        buddyMaterial = 1;
        closingStarts.Disconnect();
    });
    WaitFor(build->AnimateOutFinished, State::BackToTumbo);
}

void OnboardingFirstTime::StartBackToTumbo() {
    // BuildRobot does not wait for its line, so the station can close while the guide still shows
    // as speaking. The flag is cleared here before the next line starts.
    if (engine::Animator* animator = VOAnimator.Get(); animator != nullptr) {
        animator->SetBool(VOAnimatorParamter, false);
    }
    if (OnboardingHighlights* lights = Highlighter()) {
        lights->TransitionTo(Highlight::Center);
    }
    // HighlightBuild enabled the station again, so the list from ShowTumbo is switched off a
    // second time. Displays that are still off are passed over.
    SetDisplaysEnabled(displays, false);
    Speak(AfterBuildVO, State::HighlightLevelSelect);
}

void OnboardingFirstTime::StartHighlightLevelSelect() {
    if (OnboardingHighlights* lights = Highlighter()) {
        lights->TransitionTo(Highlight::LevelSelect);
    }
    DisplayableObject* levels = LevelSelectDisplayableObject.Get();
    // As with the station, a missing display leaves nothing to wait for, and the flow stays in
    // this state.
    if (levels == nullptr) {
        Error("No LevelSelectDisplayableObject: the flow cannot go on");
        return;
    }
    levels->SetEnabled(true);
    WaitFor(levels->AnimateInFinished, State::LevelSelectVO);
}

void OnboardingFirstTime::StartLevelSelectVO() {
    Speak(PresentLevelSelectVO, State::LevelEnabled);
    OnGuideInterruptable.Invoke(true);
    OnCancelGuideBehaviour.Invoke();
}

void OnboardingFirstTime::StartLevelEnabled() {
    setMaterial = 0;
    buddyMaterial = 0;
    OnLevelSelectEnableFirstLevel.Invoke();
    if (OnboardingHighlights* lights = Highlighter()) {
        // The skip has to be set before the highlighter's next step. On its way from a shown light
        // through Waiting and Dark to Lit, it reaches the off sound at the end of Waiting and uses
        // the skip up there.
        lights->SkipNextSound();
        lights->TransitionTo(Highlight::Lit);
    }
    // The stage moves on only in this last state and is saved at once, so a flow broken off
    // earlier leaves the profile where it was. OnboardingManager reads this stage to pick the flow
    // to start.
    Users::UserData::CurrentUser().CurrentOnboardingStage =
        Users::User::OnboardingStage::BoxOpening;
    Users::UserData::SaveAllUsers();
}

// A value of -1 means nothing is requested; 0 and 1 are the looks. Resetting it after use makes
// each request apply once rather than every frame, and of two requests made before the same
// LateUpdate only the later one takes effect.
void OnboardingFirstTime::LateUpdate() {
    if (setMaterial >= 0) {
        ApplyCharacterLook(CharacterMaterialSwappers, CharacterFacialExpressions.Get(),
                           setMaterial);
        setMaterial = -1;
    }
    if (buddyMaterial >= 0) {
        ApplyBuddyLook(Buddy.Get(), buddyMaterial);
        buddyMaterial = -1;
    }
}

OnboardingHighlights* OnboardingFirstTime::Highlighter() {
    return KeptHighlighter(highlighter);
}

void OnboardingFirstTime::Speak(const std::string& group, State next) {
    voice.Speak(group, VoiceOverFallbackSeconds, VOAnimator.Get(), VOAnimatorParamter,
                [this, next] {
                    // None marks a line nobody waits for, such as the one in BuildRobot. Passing
                    // it on would set the current state to None while the flow is still waiting
                    // for the station to close.
                    if (next != State::None) {
                        StateTransition(next);
                    }
                });
}

void OnboardingFirstTime::WaitFor(engine::Event<>& moment, State next) {
    displayWait = moment.Subscribe([this, next] {
        // Disconnected before the transition, because the next state may store its own wait in
        // displayWait. When the station has opened, BuildRobot puts its wait for the closing
        // there, and disconnecting afterwards would drop that one.
        displayWait.Disconnect();
        StateTransition(next);
    });
}

void OnboardingFirstTime::EmptyBuddy() {
    if (Robot* buddy = Buddy.Get()) {
        if (RobotModel* model = buddy->Model()) {
            model->RemoveAllParts(false);
        }
    }
}

PIM_REFLECT(
    OnboardingFirstTime, "Pim.OnboardingFirstTime",
    .Base<Utils::CustomComponent>()
        .Field("Buddy", &OnboardingFirstTime::Buddy)
        .Field("BuildDisplay", &OnboardingFirstTime::BuildDisplay)
        .Field("LevelSelectDisplayableObject", &OnboardingFirstTime::LevelSelectDisplayableObject)
        .Field("CharacterMaterialSwappers", &OnboardingFirstTime::CharacterMaterialSwappers)
        .Field("CharacterFacialExpressions", &OnboardingFirstTime::CharacterFacialExpressions)
        .Field("VOAnimator", &OnboardingFirstTime::VOAnimator)
        .Field("VOAnimatorParamter", &OnboardingFirstTime::VOAnimatorParamter)
        .Field("PresentTumboVO", &OnboardingFirstTime::PresentTumboVO)
        .Field("PresentBuildVO", &OnboardingFirstTime::PresentBuildVO)
        .Field("AfterBuildVO", &OnboardingFirstTime::AfterBuildVO)
        .Field("PresentLevelSelectVO", &OnboardingFirstTime::PresentLevelSelectVO)
        .Field("VoiceOverFallbackSeconds", &OnboardingFirstTime::VoiceOverFallbackSeconds)
        .Tooltip("seconds")
        .Field("OnShowTumbo", &OnboardingFirstTime::OnShowTumbo)
        .Field("OnGuideInterruptable", &OnboardingFirstTime::OnGuideInterruptable)
        .Field("OnCancelGuideBehaviour", &OnboardingFirstTime::OnCancelGuideBehaviour)
        .Field("OnLevelSelectOnboardingStart", &OnboardingFirstTime::OnLevelSelectOnboardingStart)
        .Field("OnLevelSelectEnableFirstLevel", &OnboardingFirstTime::OnLevelSelectEnableFirstLevel)
        .Method("StartOnboarding", &OnboardingFirstTime::StartOnboarding));

}  // namespace Pim
