#pragma once
// The audio service: plays the sound library's named groups as voices through one back end,
// with buses, an exposed-parameter mixer and playlists.
//
// A play request picks one of the group's variations at random and starts a voice at the given
// volume (times the variation's volume and its bus level), unpositioned, at a point, or
// following a transform (its position is re-read every frame until the transform is gone). A
// group that is unknown or cannot play starts nothing and returns an empty result; the first
// failure of each group is logged as a warning.
//
// Time: attached to an engine (AttachTo), the service advances in the input phase of every
// frame by the frame's unscaled length, so delays and fades follow real time even while game
// time is halted, and finished notifications arrive before the frame's Update.
//
// The process-wide service (Current()) is installed with a ServiceInstall, like the other
// platform services. Its stand-in is silent (recording back end, empty library).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/IEngineSystem.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"
#include "engine/core/ServiceSlot.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace engine::audio {

struct AudioServiceSettings {
    // Seed of the service's own random source (variation picks).
    std::uint64_t RandomSeed = 0xA0D10U;
};

class AudioService final : public IEngineSystem, public ServiceSlot<AudioService> {
public:
    AudioService(std::unique_ptr<IAudioBackend> backend, SoundLibrary library,
                 AudioServiceSettings settings = {});
    // Ends every voice without notifications, detaches, and stops being Current() if it is.
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    static constexpr std::string_view SERVICE_NAME = "audio service";
    static AudioService& StandIn();

    // ---- Playing ----
    PlayResult Play(std::string_view group, float volume = 1.0F, float delaySeconds = 0.0F);
    PlayResult PlayAt(std::string_view group, const glm::vec3& point, float volume = 1.0F,
                      float delaySeconds = 0.0F);
    PlayResult PlayFollowing(std::string_view group, const Transform& target, float volume = 1.0F,
                             float delaySeconds = 0.0F);
    // Speaks a spoken line of `group`, unpositioned. Unlike Play it always gives a voice that
    // reports its end: when none can sound (an unknown group, a missing file, no device) a silent
    // one stands in for it (IsHeard false) and finishes after the line's expected length, the
    // picked recording's Seconds, else `fallbackSeconds`. So whoever waits for a line to end is
    // never left waiting. The failure is still warned about once per group, as for Play.
    VoiceHandle Speak(std::string_view group, double fallbackSeconds, float volume = 1.0F);
    // Stops every voice of the group at once (finished listeners are called before it returns).
    void StopGroup(std::string_view group);
    // Fades every voice of the group out over `seconds`.
    void FadeOutGroup(std::string_view group, float seconds);
    // Stops every voice at once.
    void StopAll();
    // Voices of the group that are sounding now.
    std::vector<VoiceHandle> VoicesOf(std::string_view group) const;

    // ---- Languages of spoken lines ----
    // Of a group whose recordings name their language, a voice plays one in the first of
    // `preferred` that the group has; failing that one that names no language, failing that any.
    // Groups that name no language are not affected. Empty (the default) prefers none.
    void SetLanguages(std::vector<std::string> preferred) { languages = std::move(preferred); }
    const std::vector<std::string>& Languages() const { return languages; }

    // ---- Playlists: the groups of a playlist play one after another ----
    // The next group starts when the voice before it ends by itself (or fades out); stopping
    // that voice (StopGroup, StopAll, its handle) ends the playlist.
    // False (nothing changes) for an unknown playlist.
    bool StartPlaylist(std::string_view name);
    // Stops the running playlist's voice; CurrentPlaylistName becomes empty.
    void StopPlaylist();
    const std::string& CurrentPlaylistName() const { return playlistName; }

    AudioMixer& Mixer() { return mixer; }
    const SoundLibrary& Library() const { return library; }
    IAudioBackend& Backend() { return *backend; }

    // ---- Time ----
    void AttachTo(Engine& engine);
    void Detach();
    // Moves time on by `seconds`: delays, fades, following positions, finished notifications.
    void Advance(double seconds);
    void ProcessInput() override;

private:
    friend class VoiceHandle;
    PlayResult Start(std::string_view group, float volume, float delaySeconds,
                     std::optional<glm::vec3> point, const Transform* follow,
                     std::optional<double> standInSeconds = std::nullopt);
    int PickVariation(const SoundGroup& group);
    // A voice that sounds nothing and ends by itself after `seconds`.
    VoiceHandle StartSilent(const std::string& group, double seconds);
    float BusGain(const std::string& bus) const;
    void ApplyVolume(VoiceId voice);
    void EndVoice(VoiceId voice, bool stopBackend);
    void PlayNextInPlaylist();

    std::unique_ptr<IAudioBackend> backend;
    SoundLibrary library;
    AudioMixer mixer;
    Connection mixerChanged;
    RandomGenerator random;
    std::shared_ptr<detail::VoiceTable> voices;
    std::vector<std::string> warnedGroups;
    Engine* attached = nullptr;
    std::vector<std::string> languages;
    std::string playlistName;
    std::size_t playlistIndex = 0;
    VoiceId playlistVoice = 0;
};

}  // namespace engine::audio
