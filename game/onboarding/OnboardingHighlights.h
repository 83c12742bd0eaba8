#pragma once

// OnboardingHighlights, the highlighter: dims the room and lights one of its places for the
// guided flows, with waits and sounds between one highlight and the next.
//
// What is asked for (TransitionTo) and what is shown (CurrentState) are kept apart. Each frame
// the step of the shown state runs, and a step that changes the state runs the next one at once:
//  - Lit: Darkness and the four lights off; anything but Lit asked for goes to Dark.
//  - Dark: Darkness on, lights off; Dark asked for stays, Lit goes to Lit, a light waits
//    WaitToTurnOn seconds (Waiting) and then plays TurnOnSoundGroup as it comes on.
//  - Waiting: counts down by the frame's game time; then, if another highlight was asked for
//    while one was shown, or Lit or Dark is asked for, plays TurnOffSoundGroup and goes to Dark;
//    otherwise to Highlight.
//  - Highlight: Darkness off and only the asked-for light on (Center: CenterLight, Build:
//    BuildLight, LevelSelect: LevelSelectLight, BoxOpening: BoxOpeningLight). Asked for anything
//    else, the light holds WaitToTurnOff seconds (Waiting) before it goes.
// So a change from one light to another holds the old one for WaitToTurnOff, plays the off sound,
// is dark for WaitToTurnOn, plays the on sound and lights the new one; with both waits at 0 it
// completes within one frame. SkipNextSound silences the next on or off sound only. An object is
// switched only when its active flag differs from the wanted one; a missing one is skipped.
//
// When enabled, Darkness and the lights go off and the shown state is Lit; what was asked for
// stays asked for.

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
}

namespace Pim {

class OnboardingHighlights : public Utils::CustomComponent {
public:
    // What is asked for.
    enum class Highlight {
        Lit = 0,
        Dark = 1,
        Center = 2,
        Build = 3,
        LevelSelect = 4,
        BoxOpening = 5
    };
    // What is shown.
    enum class State { Lit = 0, Dark = 1, Waiting = 2, Highlight = 3 };

    // The dimming overlay, and the four lights (each an overlay with its place left bright).
    engine::Ref<engine::GameObject> Darkness;
    engine::Ref<engine::GameObject> CenterLight;
    engine::Ref<engine::GameObject> BuildLight;
    engine::Ref<engine::GameObject> LevelSelectLight;
    engine::Ref<engine::GameObject> BoxOpeningLight;
    // Seconds a shown highlight holds before it goes dark, and the dark before one comes on.
    float WaitToTurnOff = 0.0F;
    float WaitToTurnOn = 0.0F;
    std::string TurnOnSoundGroup;
    std::string TurnOffSoundGroup;

    // Every request of either flow comes through here.
    void TransitionTo(Highlight target);
    // The next on or off sound is not played.
    void SkipNextSound();

    State CurrentState() const { return currentState; }
    Highlight Target() const { return target; }

    // The first highlighter of the loaded scenes (active ones only), or null.
    static OnboardingHighlights* FindInScene();

    PIM_REFLECTABLE(OnboardingHighlights);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // One state's step; true when it changed the state.
    bool StepState(float frameSeconds);
    void ShowOnly(const engine::Ref<engine::GameObject>* lit, bool dark);
    void PlayUnlessSkipped(const std::string& group);
    const engine::Ref<engine::GameObject>* LightOf(Highlight highlight) const;

    State currentState = State::Lit;
    Highlight target = Highlight::Lit;
    bool changeHighlight = false;
    bool playSound = false;
    bool skipNextSound = false;
    float waitTime = -1.0F;
};

}  // namespace Pim
