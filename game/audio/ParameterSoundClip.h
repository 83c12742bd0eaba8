#pragma once
// ParameterSoundClip: a sound that follows a float parameter of an animation controller, such as
// the loading screen's elevator humming for as long as its speed is not 0. Each frame the
// strength is |parameter| x ValueToStrength, clamped to [0, 1], and the clip is played with it
// when the strength changed since the last play, or when the clip has no running voice and the
// strength is audible (0.01 or more). So a short recording starts again as soon as it ends while
// the parameter holds, a changed value re-tunes the running voice, and a value of 0 silences it.
// A steady value asks nothing of the clip while its voice runs, so it makes no random draws.
// Disabling the component stops the clip; without an Animator it plays nothing.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Audio {

class ParameterSoundClip : public Utils::CustomComponent {
public:
    engine::Ref<engine::Animator> Animator;
    std::string ParameterName = "speed";
    float ValueToStrength = 1.0F;
    SoundClip Clip;

    // The strength the clip was last played with; a negative value before the first play.
    float LastStrength() const { return lastStrength; }

    static void Reflect(engine::TypeBuilder<ParameterSoundClip>& type);

protected:
    void OnDisable() override;
    void Update() override;

private:
    float lastStrength = -1.0F;
};

}  // namespace Pim::Audio
