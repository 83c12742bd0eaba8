#pragma once

// OnboardingFirstTime: the first-time flow of a new profile in the menu room. The guide
// introduces itself in a dimmed room, the build station lights up and is the only machine that
// opens, the child builds the buddy there, the guide speaks again, the level select lights up and
// the guide presents it, and the first level becomes playable. The profile then moves on to the
// box-opening stage and the flow never runs again for it.
//
// A state machine: each state starts an action and waits for one outside signal, a guide line
// ending (GuideVoice: an unheard line ends after its expected length, so the flow never stalls)
// or a machine's display finishing a move. Each wait is answered once.
//
//   ShowTumbo            characters' look 1; highlight Center; OnLevelSelectOnboardingStart;
//                        every enabled display disabled (kept in `displays`); OnShowTumbo;
//                        OnGuideInterruptable(false); the buddy's model emptied (and again a
//                        frame later); PresentTumboVO              -> its end: HighlightBuild
//   HighlightBuild       highlight Build; BuildDisplay enabled   -> it opened: BuildRobot
//   BuildRobot           PresentBuildVO (not awaited); as the station starts closing the
//                        buddy's parts take look 1              -> it closed: BackToTumbo
//   BackToTumbo          highlight Center; the enabled displays disabled; AfterBuildVO
//                                                                 -> its end: HighlightLevelSelect
//   HighlightLevelSelect highlight LevelSelect; its display enabled -> it opened: LevelSelectVO
//   LevelSelectVO        PresentLevelSelectVO; OnGuideInterruptable(true); OnCancelGuideBehaviour
//                                                                 -> its end: LevelEnabled
//   LevelEnabled         characters and buddy back to look 0; OnLevelSelectEnableFirstLevel;
//                        the highlighter back to Lit without its off sound; the profile's stage
//                        BoxOpening, all profiles saved. The displays disabled earlier stay so.
//
// The guide and the level select are reached through scene events (the On... hooks), which the
// scene wires to the guide's interrupt and behaviour machine and to the board, so the flow does
// not depend on how those are built.
//
// Looks: the character material swappers and the guide's face take a requested material index,
// and the buddy's parts theirs, in LateUpdate of the frame the request was made (after the
// sound and display handlers of that frame).
//
// Enabling the component sets the state to None and runs nothing; StartOnboarding (or
// OnboardingManager) starts it. Disabling it drops every wait, so nothing of an earlier run moves
// it later. Leaving the scene before LevelEnabled leaves the stage at
// FirstTime, so the flow starts over at the next visit.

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

class OnboardingFirstTime : public Utils::CustomComponent {
public:
    enum class State {
        None = 0,
        ShowTumbo = 1,
        HighlightBuild = 2,
        BuildRobot = 3,
        BackToTumbo = 4,
        HighlightLevelSelect = 5,
        LevelSelectVO = 6,
        LevelEnabled = 7,
    };

    // The buddy robot the child builds.
    engine::Ref<Robot> Buddy;
    engine::Ref<DisplayableObject> BuildDisplay;
    engine::Ref<DisplayableObject> LevelSelectDisplayableObject;
    std::vector<engine::Ref<Utils::MaterialSwapper>> CharacterMaterialSwappers;
    engine::Ref<FacialExpressions> CharacterFacialExpressions;
    // Shows that the guide is speaking: its bool VOAnimatorParamter is true during a line.
    engine::Ref<engine::Animator> VOAnimator;
    std::string VOAnimatorParamter = "active";
    // The four lines, as voice-over sound groups.
    std::string PresentTumboVO;
    std::string PresentBuildVO;
    std::string AfterBuildVO;
    std::string PresentLevelSelectVO;
    // How long a line lasts that cannot sound and whose length the sound library does not know.
    float VoiceOverFallbackSeconds = 4.0F;

    // The guide presents itself (the scene wires its presenting interrupt here).
    engine::EventHook<> OnShowTumbo;
    // Whether the guide's current behaviour may be interrupted; false keeps it presenting.
    engine::EventHook<bool> OnGuideInterruptable;
    engine::EventHook<> OnCancelGuideBehaviour;
    // The level select's onboarding mode (no level chosen, no closing), then its first level.
    engine::EventHook<> OnLevelSelectOnboardingStart;
    engine::EventHook<> OnLevelSelectEnableFirstLevel;

    // Sets the state and runs its start action; a value outside the states does nothing.
    void StateTransition(State state);
    // StateTransition(ShowTumbo), for scene events.
    void StartOnboarding();

    State CurrentState() const { return currentState; }

    PIM_REFLECTABLE(OnboardingFirstTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void StartShowTumbo();
    void StartHighlightBuild();
    void StartBuildRobot();
    void StartBackToTumbo();
    void StartHighlightLevelSelect();
    void StartLevelSelectVO();
    void StartLevelEnabled();

    OnboardingHighlights* Highlighter();
    // Speaks `group`; with a next state, moves there when the line ends.
    void Speak(const std::string& group, State next = State::None);
    // Waits once for `moment` of `display`, then moves to `next`.
    void WaitFor(engine::Event<>& moment, State next);
    void DisableEnabledDisplays();
    void EmptyBuddy();

    State currentState = State::None;
    std::vector<engine::Ref<DisplayableObject>> displays;
    int setMaterial = -1;
    int buddyMaterial = -1;
    engine::Ref<OnboardingHighlights> highlighter;
    GuideVoice voice;
    engine::Connection displayWait;
    engine::Connection closingStarts;
};

}  // namespace Pim
