#pragma once

// GuideVoice: the guide's lines in the guided flows. A line is a voice-over sound group spoken
// through the audio service (AudioService::Speak) while the guide's animator shows it speaking.
//
// A line always ends: heard, when its voice finishes; unheard (a missing file, no audio device,
// an unknown group), after the line's expected length, or FallbackSeconds when nothing tells
// it. So a flow that waits for a line is never left waiting. When it ends, the speaking bool goes
// false and the line's callback runs, once. A new line replaces the one before: the earlier line
// sounds on, but its callback no longer runs. Forget drops the callback without a new line.

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/VoiceHandle.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Pim {

class GuideVoice {
public:
    GuideVoice() = default;
    ~GuideVoice();
    GuideVoice(const GuideVoice&) = delete;
    GuideVoice& operator=(const GuideVoice&) = delete;

    // Speaks `group`: the animator's bool `parameter` goes true now (when there is an animator),
    // and `ended` runs once the line is over. An empty group speaks nothing and ends at once.
    void Speak(std::string_view group, double fallbackSeconds, engine::Animator* animator,
               std::string_view parameter, std::function<void()> ended = {});
    // The callback of the line being spoken no longer runs, and the speaking bool goes false (the
    // line itself sounds on).
    void Forget();

private:
    void Ended();

    engine::audio::VoiceHandle voice;
    engine::EventToken token = 0;
    engine::Ref<engine::Animator> animator;
    std::string parameter;
    std::function<void()> ended;
};

}  // namespace Pim
