#pragma once
// PlaySoundGroupEvent: plays named groups when animation events call it. A group with a setting
// (the first whose SoundGroup equals the name) plays only when MinDelay seconds of game time
// have passed since its last play and a random draw in [0, 1] is strictly below
// ProbabilityOfPlaying; a group without a setting always plays. With DontPlayIfInTransition set,
// nothing plays while the object's animation controller is in a transition on its first layer.
// A missing controller is reported as an error and the play goes on.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class PlaySoundGroupEvent : public Utils::CustomComponent {
public:
    struct SoundGroupSetting {
        std::string SoundGroup;
        float ProbabilityOfPlaying = 1.0F;
        float MinDelay = 0.0F;  // seconds
        static void Reflect(engine::TypeBuilder<SoundGroupSetting>& type);
    };

    bool PlaySounds = true;
    bool DontPlayIfInTransition = false;
    std::vector<SoundGroupSetting> SoundGroupSettings;
    std::map<std::string, float, std::less<>> lastPlayed;

    // Without a position.
    void PlaySoundGroup2D(const std::string& group);
    // Following this object.
    void PlaySoundGroup3D(const std::string& group);
    // The first setting for `group`, or null.
    const SoundGroupSetting* GetSetting(const std::string& group) const;

    static void Reflect(engine::TypeBuilder<PlaySoundGroupEvent>& type);

private:
    bool MayPlay(const std::string& group);
    engine::Animator* Controller();

    engine::Ref<engine::Animator> animator;
    bool animatorLookedUp = false;
};

}  // namespace Pim
