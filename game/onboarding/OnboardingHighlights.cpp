/*
 * Moves the room's lighting from what is shown towards what was last asked for. TransitionTo only
 * stores the request; Update then runs StepState until the shown state settles for the frame.
 * ShowOnly does the switching of the overlays, and the flags for a changed highlight, a pending on
 * sound and a skipped sound carry information from one step to the next.
 */
#include "game/onboarding/OnboardingHighlights.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/SoundGroupExtensions.h"

namespace Pim {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* live = object.Get(); live != nullptr && live->ActiveSelf() != active) {
        live->SetActive(active);
    }
}

}  // namespace

void OnboardingHighlights::TransitionTo(Highlight wanted) {
    // Going from one light to another, the target alone cannot show that the old light must go
    // first, so the flag records it until Waiting ends. It is set even when the light already
    // shown is asked for again, which then goes off and comes back. Outside Highlight no light has
    // to be replaced by this request, so changing the target is enough.
    if (currentState == State::Highlight) {
        changeHighlight = true;
    }
    target = wanted;
}

void OnboardingHighlights::SkipNextSound() {
    skipNextSound = true;
}

OnboardingHighlights* OnboardingHighlights::FindInScene() {
    return engine::FindObjectOfType<OnboardingHighlights>();
}

void OnboardingHighlights::OnEnable() {
    ShowOnly(nullptr, false);
    currentState = State::Lit;
}

// The longest road leads from one light to another with both waits at 0: Highlight, Waiting, Dark,
// Waiting, Highlight. That takes five steps, the last of which changes nothing and ends the loop,
// so the bound of 8 leaves room.
void OnboardingHighlights::Update() {
    const auto frameSeconds = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    // A step that changes the state runs the next one in the same frame. No road through the
    // states passes one twice in a frame, so the bound only guards against a future mistake.
    for (int steps = 0; steps < 8 && StepState(frameSeconds); ++steps) {
    }
}

bool OnboardingHighlights::StepState(float frameSeconds) {
    const State before = currentState;
    const bool asksForLight = target != Highlight::Lit && target != Highlight::Dark;
    switch (currentState) {
        case State::Lit:
            ShowOnly(nullptr, false);
            if (target != Highlight::Lit) {
                currentState = State::Dark;
            }
            break;
        case State::Dark:
            ShowOnly(nullptr, true);
            if (target == Highlight::Lit) {
                currentState = State::Lit;
            } else if (target != Highlight::Dark) {
                // Marks the on sound as due, so that Highlight plays it once as the light comes on
                // and not in every frame it is shown.
                playSound = true;
                waitTime = WaitToTurnOn;
                currentState = State::Waiting;
            }
            break;
        case State::Waiting:
            // The frame that starts a wait already counts towards it. A wait of 0.25 with frames
            // of 0.1 seconds leaves 0.15, 0.05 and then -0.05, so it ends in the third frame.
            // Nothing is switched meanwhile: the old light stays on before going dark, and the
            // dark stays before a light.
            waitTime -= frameSeconds;
            if (waitTime > 0.0F) {
                break;
            }
            if (changeHighlight || !asksForLight) {
                changeHighlight = false;
                PlayUnlessSkipped(TurnOffSoundGroup);
                currentState = State::Dark;
            } else {
                currentState = State::Highlight;
            }
            break;
        case State::Highlight:
            if (playSound) {
                playSound = false;
                PlayUnlessSkipped(TurnOnSoundGroup);
            }
            // ShowOnly is left out here on purpose of the hold: the target already names the new
            // light, and showing it now would skip the dark between the two.
            if (changeHighlight || !asksForLight) {
                waitTime = WaitToTurnOff;
                currentState = State::Waiting;
            } else {
                ShowOnly(LightOf(target), false);
            }
            break;
    }
    return currentState != before;
}

const engine::Ref<engine::GameObject>* OnboardingHighlights::LightOf(Highlight highlight) const {
    switch (highlight) {
        case Highlight::Center:
            return &CenterLight;
        case Highlight::Build:
            return &BuildLight;
        case Highlight::LevelSelect:
            return &LevelSelectLight;
        case Highlight::BoxOpening:
            return &BoxOpeningLight;
        case Highlight::Lit:
        case Highlight::Dark:
            break;
    }
    return nullptr;
}

// Lights are matched by the address of the member that holds them, so `lit` must come from LightOf
// or be null. Null turns all four off.
void OnboardingHighlights::ShowOnly(const engine::Ref<engine::GameObject>* lit, bool dark) {
    SetActive(Darkness, dark);
    for (const engine::Ref<engine::GameObject>* light :
         std::array{&CenterLight, &BuildLight, &LevelSelectLight, &BoxOpeningLight}) {
        SetActive(*light, light == lit);
    }
}

void OnboardingHighlights::PlayUnlessSkipped(const std::string& group) {
    if (skipNextSound) {
        skipNextSound = false;
        return;
    }
    Utils::SoundGroupExtensions::PlaySoundGroup(group);
}

PIM_REFLECT(OnboardingHighlights, "Pim.OnboardingHighlights",
            .Base<Utils::CustomComponent>()
                .Field("Darkness", &OnboardingHighlights::Darkness)
                .Field("CenterLight", &OnboardingHighlights::CenterLight)
                .Field("BuildLight", &OnboardingHighlights::BuildLight)
                .Field("LevelSelectLight", &OnboardingHighlights::LevelSelectLight)
                .Field("BoxOpeningLight", &OnboardingHighlights::BoxOpeningLight)
                .Field("WaitToTurnOff", &OnboardingHighlights::WaitToTurnOff)
                .Tooltip("seconds")
                .Field("WaitToTurnOn", &OnboardingHighlights::WaitToTurnOn)
                .Tooltip("seconds")
                .Field("TurnOnSoundGroup", &OnboardingHighlights::TurnOnSoundGroup)
                .Field("TurnOffSoundGroup", &OnboardingHighlights::TurnOffSoundGroup));

}  // namespace Pim
