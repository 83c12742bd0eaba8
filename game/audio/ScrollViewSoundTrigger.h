#pragma once

// ScrollViewSoundTrigger: a scroll list that whooshes with the speed of the swipe. Each frame the
// scroll view's normalised position moved, the target strength is the change of its length times
// SwipeToSoundRatio; the strength is smoothed towards it over SoundSmoothTime and SwipeSound
// plays following the object while it is above 0.01, and stops below. A frame without movement
// stops a playing SwipeSound. The position is taken afresh whenever the component is enabled.

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollView.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ScrollViewSoundTrigger : public Utils::CustomComponent {
public:
    Audio::SoundClip SwipeSound;
    float SwipeToSoundRatio = 200.0F;
    // Seconds.
    float SoundSmoothTime = 0.15F;

    float Strength() const { return soundStrength; }

    static void Reflect(engine::TypeBuilder<ScrollViewSoundTrigger>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<engine::ui::ScrollView> scrollView;
    glm::vec2 prevValue{0.0F, 0.0F};
    float velocity = 0.0F;
    float soundStrength = 0.0F;
};

}  // namespace Pim
