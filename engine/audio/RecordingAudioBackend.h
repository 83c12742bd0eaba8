#pragma once
// An audio back end that plays nothing and writes down every request, for tests and headless
// runs. Voices last their recording's known length (VoiceStart::Seconds), else VoiceSeconds, after
// their delay (or the fade length after a fade), then end by themselves; a test can also end one
// at once with Finish.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine::audio {

enum class AudioAction { Play, Volume, Pitch, Pan, Stop, FadeOut };

struct AudioRecord {
    AudioAction Action = AudioAction::Play;
    VoiceId Voice = 0;
    std::string Group;
    int Variation = 0;
    // The value the request set: volume for Play and Volume, pitch for Pitch, pan for Pan, the
    // fade length for FadeOut.
    float Value = 0.0F;
    float Pitch = 1.0F;  // Play only
    float DelaySeconds = 0.0F;
    std::optional<glm::vec3> Position;
};

// A voice as the back end sees it now.
struct RecordedVoice {
    std::string Group;
    int Variation = 0;
    float Volume = 0.0F;
    float Pitch = 1.0F;
    float Pan = 0.0F;
    std::optional<glm::vec3> Position;
    double SecondsLeft = 0.0;
    bool Fading = false;
};

class RecordingAudioBackend final : public IAudioBackend {
public:
    // How long a started voice of unknown length sounds, seconds (after its delay).
    double VoiceSeconds = 1.0;
    // Groups whose voices fail to start, as a missing file would.
    std::vector<std::string> FailingGroups;

    bool Start(VoiceId voice, const VoiceStart& start) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPan(VoiceId voice, float pan) override;
    void SetPosition(VoiceId voice, const glm::vec3& position) override;
    void Stop(VoiceId voice) override;
    void FadeOut(VoiceId voice, float seconds) override;
    void Advance(double seconds, std::vector<VoiceId>& ended) override;

    // Ends `voice` as if its sound ran out; the next Advance reports it.
    void Finish(VoiceId voice);

    const std::deque<AudioRecord>& Records() const { return records; }
    // The records of one action, in order.
    std::vector<AudioRecord> RecordsOf(AudioAction action) const;
    void ClearRecords() { records.clear(); }
    // A sounding voice, or null once it ended or was stopped.
    const RecordedVoice* FindVoice(VoiceId voice) const;
    std::size_t LiveVoiceCount() const { return voices.size(); }

private:
    RecordedVoice* Live(VoiceId voice);
    void Note(AudioAction action, VoiceId voice, const RecordedVoice& live, float value);

    // A deque: a long headless run writes down tens of thousands of requests, and a vector would
    // move them all each time it grows.
    std::deque<AudioRecord> records;
    std::map<VoiceId, RecordedVoice> voices;
};

}  // namespace engine::audio
