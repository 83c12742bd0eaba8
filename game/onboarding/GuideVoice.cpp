#include "game/onboarding/GuideVoice.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioService.h"

namespace Pim {

GuideVoice::~GuideVoice() {
    Forget();
}

void GuideVoice::Speak(std::string_view group, double fallbackSeconds, engine::Animator* speaking,
                       std::string_view speakingParameter, std::function<void()> whenEnded) {
    Forget();
    animator = engine::Ref<engine::Animator>(speaking);
    parameter = std::string(speakingParameter);
    ended = std::move(whenEnded);
    if (group.empty()) {
        Ended();
        return;
    }
    if (engine::Animator* live = animator.Get(); live != nullptr && !parameter.empty()) {
        live->SetBool(parameter, true);
    }
    voice = engine::audio::AudioService::Current().Speak(group, fallbackSeconds);
    token = voice.SubscribeFinished([this](engine::audio::VoiceHandle) {
        // The voice unsubscribes its listeners as it finishes; only the token is left to drop.
        token = 0;
        Ended();
    });
}

void GuideVoice::Forget() {
    if (token != 0) {
        voice.UnsubscribeFinished(std::exchange(token, 0));
        // Nobody hears of this line's end any more: the guide stops showing it speaks.
        if (engine::Animator* live = animator.Get(); live != nullptr && !parameter.empty()) {
            live->SetBool(parameter, false);
        }
    }
    ended = {};
}

void GuideVoice::Ended() {
    if (engine::Animator* live = animator.Get(); live != nullptr && !parameter.empty()) {
        live->SetBool(parameter, false);
    }
    if (std::function<void()> callback = std::exchange(ended, {})) {
        callback();
    }
}

}  // namespace Pim
