/*
 * Simulates voices as countdowns instead of sound. Start gives a voice its remaining time, Advance
 * lowers it and hands back the voices that reach zero, and Stop removes a voice without reporting
 * it. The request log and the live voices are kept apart, so records outlive their voice. Later
 * requests for a number that is not live change and record nothing.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine::audio {

// A group listed in FailingGroups is refused before anything is stored, so a failed start leaves
// neither a record nor a live voice.
bool RecordingAudioBackend::Start(VoiceId voice, const VoiceStart& start) {
    if (std::find(FailingGroups.begin(), FailingGroups.end(), start.Group) != FailingGroups.end()) {
        return false;
    }
    records.push_back({AudioAction::Play, voice, start.Group, start.Variation, start.Volume,
                       start.Pitch, start.DelaySeconds, start.Position});
    // The delay is part of the countdown: 2 s of sound after a 0.5 s delay gives 2.5 SecondsLeft,
    // and the voice counts as live while it waits.
    voices[voice] = RecordedVoice{start.Group,
                                  start.Variation,
                                  start.Volume,
                                  start.Pitch,
                                  0.0F,
                                  start.Position,
                                  (start.Seconds > 0.0 ? start.Seconds : VoiceSeconds) +
                                      static_cast<double>(start.DelaySeconds),
                                  false};
    return true;
}

RecordedVoice* RecordingAudioBackend::Live(VoiceId voice) {
    const auto found = voices.find(voice);
    return found == voices.end() ? nullptr : &found->second;
}

// Copies the voice's state as it is at the call. The setters update the voice first, so a pitch
// request's record holds the new pitch in both Value and Pitch.
void RecordingAudioBackend::Note(AudioAction action, VoiceId voice, const RecordedVoice& live,
                                 float value) {
    records.push_back(
        {action, voice, live.Group, live.Variation, value, live.Pitch, 0.0F, live.Position});
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (RecordedVoice* live = Live(voice)) {
        live->Volume = volume;
        Note(AudioAction::Volume, voice, *live, volume);
    }
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (RecordedVoice* live = Live(voice)) {
        live->Pitch = pitch;
        Note(AudioAction::Pitch, voice, *live, pitch);
    }
}

void RecordingAudioBackend::SetPan(VoiceId voice, float pan) {
    if (RecordedVoice* live = Live(voice)) {
        live->Pan = pan;
        Note(AudioAction::Pan, voice, *live, pan);
    }
}

void RecordingAudioBackend::SetPosition(VoiceId voice, const glm::vec3& position) {
    // Following voices move every frame: the position is kept, not recorded as a request.
    if (RecordedVoice* live = Live(voice)) {
        live->Position = position;
    }
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    if (const RecordedVoice* live = Live(voice)) {
        // Must come before the erase, which destroys the entry that live points to.
        Note(AudioAction::Stop, voice, *live, 0.0F);
        voices.erase(voice);
    }
}

void RecordingAudioBackend::FadeOut(VoiceId voice, float seconds) {
    if (RecordedVoice* live = Live(voice)) {
        Note(AudioAction::FadeOut, voice, *live, seconds);
        live->Fading = true;
        // A fade can only shorten a voice: with 2.5 s left a 1 s fade leaves 1 s, but with 0.25 s
        // left it stays 0.25.
        live->SecondsLeft = std::min(live->SecondsLeft, static_cast<double>(seconds));
    }
}

void RecordingAudioBackend::Finish(VoiceId voice) {
    if (RecordedVoice* live = Live(voice)) {
        // The voice stays live until the next Advance, and even a step of 0 seconds then reports
        // it.
        live->SecondsLeft = 0.0;
    }
}

// Ended voices are appended in ascending voice number, the order of the map.
void RecordingAudioBackend::Advance(double seconds, std::vector<VoiceId>& ended) {
    for (auto it = voices.begin(); it != voices.end();) {
        it->second.SecondsLeft -= seconds;
        if (it->second.SecondsLeft <= 0.0) {
            ended.push_back(it->first);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<AudioRecord> RecordingAudioBackend::RecordsOf(AudioAction action) const {
    std::vector<AudioRecord> result;
    std::copy_if(records.begin(), records.end(), std::back_inserter(result),
                 [action](const AudioRecord& record) { return record.Action == action; });
    return result;
}

const RecordedVoice* RecordingAudioBackend::FindVoice(VoiceId voice) const {
    const auto found = voices.find(voice);
    return found == voices.end() ? nullptr : &found->second;
}

}  // namespace engine::audio
