/*
 * Plays voices on SDL_mixer channels. A delayed voice waits without a channel, takes a free one
 * when it begins, and is dropped once Advance finds that it was cancelled or that its channel is
 * done. Sound files are loaded on first use, shared between voices and kept until the back end is
 * destroyed. SDL audio and the mixer are opened before the object is built, and its destructor
 * closes both.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr float MAX_VOLUME = static_cast<float>(MIX_MAX_VOLUME);

class SdlMixerBackend final : public IAudioBackend {
public:
    explicit SdlMixerBackend(const SdlMixerSettings& settings) : settings(settings) {
        // Sets how many voices can sound at once; the mixer must already be open.
        Mix_AllocateChannels(settings.Channels);
    }

    ~SdlMixerBackend() override {
        // The order matters: silence every channel (-1 means all), free the chunks while the mixer
        // is still open, then close the mixer and finally SDL audio, the reverse of opening.
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start(VoiceId voice, const VoiceStart& start) override {
        Mix_Chunk* chunk = Load(start.File);
        if (chunk == nullptr) {
            return false;
        }
        Playing playing{chunk, -1, start.Volume, 0.0F, start.DelaySeconds};
        if (start.Position) {
            playing.Pan = PanOf(*start.Position);
        }
        // Stored before Begin runs, because Begin writes the channel into the map entry and tells
        // it from the other voices by address.
        voices[voice] = playing;
        // With a delay, true only means that the file loaded. If no channel is free when the delay
        // runs out, Advance reports the voice as ended instead.
        if (start.DelaySeconds <= 0.0F && !Begin(voices[voice])) {
            voices.erase(voice);
            return false;
        }
        return true;
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (Playing* playing = Find(voice)) {
            playing->Volume = volume;
            Apply(*playing);
        }
    }

    // Pitch has no effect in this back end; Start does not read VoiceStart::Pitch either.
    void SetPitch(VoiceId, float) override {}

    void SetPan(VoiceId voice, float pan) override {
        if (Playing* playing = Find(voice)) {
            playing->Pan = pan;
            Apply(*playing);
        }
    }

    void SetPosition(VoiceId voice, const glm::vec3& position) override {
        SetPan(voice, PanOf(position));
    }

    void Stop(VoiceId voice) override {
        if (Playing* playing = Find(voice)) {
            // A waiting voice has channel -1, which SDL_mixer would take as every channel, so
            // halting it would silence all the others.
            if (playing->Channel >= 0) {
                Mix_HaltChannel(playing->Channel);
            }
            voices.erase(voice);
        }
    }

    void FadeOut(VoiceId voice, float seconds) override {
        if (Playing* playing = Find(voice)) {
            if (playing->Channel < 0) {
                playing->Cancelled = true;  // still waiting: it never starts
            } else {
                // SDL_mixer counts in milliseconds: 1.5 s becomes 1500. The voice stays in the map
                // until Advance sees its channel stop.
                Mix_FadeOutChannel(playing->Channel, static_cast<int>(seconds * 1000.0F));
            }
        }
    }

    void Advance(double seconds, std::vector<VoiceId>& ended) override {
        for (auto it = voices.begin(); it != voices.end();) {
            Playing& playing = it->second;
            bool done = playing.Cancelled;
            if (!done && playing.Channel < 0) {
                // A delay of 0.05 s with steps of 0.02 s starts the sound in the third Advance.
                // Begin may mark other entries here but never erases one, so the iterator stays
                // valid.
                playing.DelaySeconds -= static_cast<float>(seconds);
                done = playing.DelaySeconds <= 0.0F && !Begin(playing);
            } else if (!done) {
                // A channel that is silent or holds another chunk no longer plays this voice's
                // sound.
                done = Mix_Playing(playing.Channel) == 0 ||
                       Mix_GetChunk(playing.Channel) != playing.Chunk;
            }
            if (done) {
                ended.push_back(it->first);
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Playing {
        Mix_Chunk* Chunk = nullptr;
        int Channel = -1;  // -1 while waiting for the delay
        float Volume = 1.0F;
        float Pan = 0.0F;
        float DelaySeconds = 0.0F;
        bool Cancelled = false;  // ends at the next Advance without playing (on)
    };

    Playing* Find(VoiceId voice) {
        const auto found = voices.find(voice);
        return found == voices.end() ? nullptr : &found->second;
    }

    // A failed load is remembered as null, so a missing file is warned about once and not read
    // again on later starts.
    Mix_Chunk* Load(const std::string& file) {
        const auto found = chunks.find(file);
        if (found != chunks.end()) {
            return found->second;
        }
        const std::string path = (settings.ContentRoot / file).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            Log::Warning("Audio: cannot load " + path + ": " + Mix_GetError());
        }
        chunks[file] = chunk;
        return chunk;
    }

    bool Begin(Playing& playing) {
        // The first -1 asks for any free channel; the 0 means no repeats.
        const int channel = Mix_PlayChannel(-1, playing.Chunk, 0);
        if (channel < 0) {
            return false;
        }
        // A channel is handed out again only once its sound has ended: its old owner is done,
        // and the next Advance reports it.
        for (auto& [id, other] : voices) {
            if (&other != &playing && other.Channel == channel) {
                // Clearing the channel keeps a later Stop or volume change of the old voice from
                // reaching the new one.
                other.Channel = -1;
                other.Cancelled = true;
            }
        }
        playing.Channel = channel;
        Apply(playing);
        return true;
    }

    // Sends volume and pan to the channel. While a voice waits, its values are only stored, and
    // Begin applies them once it has a channel.
    void Apply(const Playing& playing) const {
        if (playing.Channel < 0) {
            return;
        }
        Mix_Volume(playing.Channel,
                   static_cast<int>(std::clamp(playing.Volume, 0.0F, 1.0F) * MAX_VOLUME));
        const float pan = std::clamp(playing.Pan, -1.0F, 1.0F);
        // Only the side away from the sound is lowered: pan 0.5 gives left 127 and right 255, pan
        // 0 gives 255 on both. The clamp above keeps both within a Uint8.
        const auto left = static_cast<Uint8>(255.0F * std::min(1.0F, 1.0F - pan));
        const auto right = static_cast<Uint8>(255.0F * std::min(1.0F, 1.0F + pan));
        Mix_SetPanning(playing.Channel, left, right);
    }

    // Only x counts: with PanMetres 10, x = 5 gives 0.5 and anything from 10 up is full right. A
    // PanMetres of 0 or less keeps every sound in the middle.
    float PanOf(const glm::vec3& position) const {
        return settings.PanMetres > 0.0F ? std::clamp(position.x / settings.PanMetres, -1.0F, 1.0F)
                                         : 0.0F;
    }

    SdlMixerSettings settings;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<VoiceId, Playing> voices;
};

}  // namespace

// Returns null, after a warning, when there is no device or the mixer will not open.
std::unique_ptr<IAudioBackend> OpenSdlMixerBackend(const SdlMixerSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "); the game runs silent");
        return nullptr;
    }
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() +
                     "); the game runs silent");
        // Undoes the successful SDL start above, since no back end exists whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixerBackend>(settings);
}

std::unique_ptr<IAudioBackend> MakeAudioBackend(const SdlMixerSettings& settings) {
    if (auto backend = OpenSdlMixerBackend(settings)) {
        return backend;
    }
    // Never returns null: without a device, voices still run their time and end, so callers get
    // their finished notifications.
    return std::make_unique<RecordingAudioBackend>();
}

}  // namespace engine::audio
