/*
 * Turns the movement of a scroll view into the strength of a sound. Update compares the position
 * with prevValue, smooths the result and passes it to the clip on each moving frame. soundStrength
 * and velocity carry the smoothing from one frame to the next.
 */
#include "game/audio/ScrollViewSoundTrigger.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(ScrollViewSoundTrigger, "Pim.ScrollViewSoundTrigger",
            .Base<Utils::CustomComponent>()
                .Field("SwipeSound", &ScrollViewSoundTrigger::SwipeSound)
                .Field("SwipeToSoundRatio", &ScrollViewSoundTrigger::SwipeToSoundRatio)
                .Field("SoundSmoothTime", &ScrollViewSoundTrigger::SoundSmoothTime)
                .Tooltip("seconds"));

void ScrollViewSoundTrigger::OnEnable() {
    scrollView = GetComponent<engine::ui::ScrollView>();
    if (engine::ui::ScrollView* view = scrollView.Get()) {
        prevValue = view->NormalizedPosition();
    }
}

void ScrollViewSoundTrigger::OnDisable() {
    SwipeSound.Stop();
}

void ScrollViewSoundTrigger::Update() {
    engine::ui::ScrollView* view = scrollView.Get();
    if (view == nullptr) {
        return;
    }
    const glm::vec2 value = view->NormalizedPosition();
    // A still frame returns before the smoothing, so soundStrength and velocity keep their values
    // and the next swipe continues from them.
    if (value == prevValue) {
        if (SwipeSound.IsPlaying()) {
            SwipeSound.Stop();
        }
        return;
    }
    // A move from (0, 0.50) to (0, 0.51) at a ratio of 200 gives a target of about 2; nothing here
    // limits it to 1.
    const float target = std::abs(glm::length(prevValue) - glm::length(value)) * SwipeToSoundRatio;
    const float dt = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    soundStrength = engine::math::SmoothDamp(soundStrength, target, velocity, SoundSmoothTime, dt);
    if (soundStrength > 0.01F) {
        SwipeSound.Play3D(GetTransform(), soundStrength);
    } else {
        SwipeSound.Stop();
    }
    prevValue = value;
}

}  // namespace Pim
