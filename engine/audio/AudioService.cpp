// Index, in file order:
//   the voice table: each sounding voice's group, levels, bus and followed transform; handles
//     hold it weakly, so a handle of an ended voice or of a service that is gone does nothing
//   VoiceHandle: reading and changing one voice, fading it, its Finished event
//   AudioService:
//     making and ending the service; the current one
//     playing: Play, PlayAt, PlayFollowing, Speak, and Start, which picks a variation (in the
//       language in use for spoken lines) and warns once per group that cannot play; the silent
//       stand-ins of spoken lines
//     levels: BusGain (the mixer's bus level in decibels as a gain), ApplyVolume
//     ending voices: EndVoice (the Finished event, a playlist moving on), StopGroup, FadeOutGroup,
//       StopAll, VoicesOf
//     playlists: StartPlaylist, StopPlaylist, PlayNextInPlaylist
//     the engine system: AttachTo, Detach, and each frame's Advance (followed positions, voices
//       the back end finished)

#include "engine/audio/AudioService.h"

#include <algorithm>
#include <map>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::audio {

namespace detail {

// Volume, VariationVolume and the bus gain are kept apart and multiplied when the level goes to
// the back end, so changing one leaves the others as they were. Group and Bus are copies, so a
// sounding voice does not need its SoundGroup again.
struct Voice {
    std::string Group;
    int Variation = 0;
    float Volume = 1.0F;
    float Pitch = 1.0F;
    // The pitch the recording started with; SetPitch leaves it alone, so a caller can get back to
    // it.
    float OriginalPitch = 1.0F;
    float VariationVolume = 1.0F;
    std::string Bus;
    std::optional<FloatRange> RandomVolume;
    std::optional<FloatRange> RandomPitch;
    Ref<Transform> Follow;
    bool Following = false;
    // A stand-in that the back end never heard of: it only counts down to its end.
    bool Silent = false;
    double SilentSecondsLeft = 0.0;
    // Held by pointer so that EndVoice can take it out, erase the voice and only then raise it.
    std::unique_ptr<Event<VoiceHandle>> Finished = std::make_unique<Event<VoiceHandle>>();
};

// Owned by the service and held weakly by its handles; Owner leads a handle back to the service.
// Ids count up from 1 and are not reused, so a handle of an ended voice cannot reach a later one,
// and 0 is free to mean no voice, as playlistVoice uses it.
struct VoiceTable {
    AudioService* Owner = nullptr;
    std::map<VoiceId, Voice> Voices;
    VoiceId NextId = 1;

    Voice* Find(VoiceId id) {
        const auto found = Voices.find(id);
        return found == Voices.end() ? nullptr : &found->second;
    }
};

}  // namespace detail

// ---- VoiceHandle ----

bool VoiceHandle::IsPlaying() const {
    const auto live = table.lock();
    return live && live->Find(id) != nullptr;
}

bool VoiceHandle::IsHeard() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr && !voice->Silent;
}

float VoiceHandle::Volume() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->Volume : 0.0F;
}

void VoiceHandle::SetVolume(float volume) {
    const auto live = table.lock();
    if (detail::Voice* voice = live ? live->Find(id) : nullptr) {
        voice->Volume = volume;
        live->Owner->ApplyVolume(id);
    }
}

float VoiceHandle::Pitch() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->Pitch : 0.0F;
}

void VoiceHandle::SetPitch(float pitch) {
    const auto live = table.lock();
    if (detail::Voice* voice = live ? live->Find(id) : nullptr) {
        voice->Pitch = pitch;
        if (!voice->Silent) {
            live->Owner->backend->SetPitch(id, pitch);
        }
    }
}

float VoiceHandle::OriginalPitch() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->OriginalPitch : 1.0F;
}

std::optional<FloatRange> VoiceHandle::RandomVolumeRange() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->RandomVolume : std::nullopt;
}

std::optional<FloatRange> VoiceHandle::RandomPitchRange() const {
    const auto live = table.lock();
    const detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->RandomPitch : std::nullopt;
}

void VoiceHandle::SetPan(float pan) {
    const auto live = table.lock();
    if (const detail::Voice* voice = live ? live->Find(id) : nullptr; voice && !voice->Silent) {
        live->Owner->backend->SetPan(id, std::clamp(pan, -1.0F, 1.0F));
    }
}

void VoiceHandle::Stop() {
    if (const auto live = table.lock(); live && live->Find(id) != nullptr) {
        live->Owner->EndVoice(id, true);
    }
}

// Does not end the voice itself: it stays in the table until a later Advance finds it finished,
// and Finished is raised then. That counts as an end by itself, so a playlist moves on after a
// fade but not after Stop.
void VoiceHandle::FadeOut(float seconds) {
    const auto live = table.lock();
    detail::Voice* voice = live ? live->Find(id) : nullptr;
    if (voice == nullptr) {
        return;
    }
    if (voice->Silent) {
        // Nothing to fade: the stand-in ends when a fade would have.
        voice->SilentSecondsLeft =
            std::min(voice->SilentSecondsLeft, static_cast<double>(std::max(seconds, 0.0F)));
    } else {
        live->Owner->backend->FadeOut(id, std::max(seconds, 0.0F));
    }
}

// The token 0 tells that the voice had already ended; the listener is then dropped and will not be
// called.
EventToken VoiceHandle::SubscribeFinished(std::function<void(VoiceHandle)> listener) {
    const auto live = table.lock();
    detail::Voice* voice = live ? live->Find(id) : nullptr;
    return voice != nullptr ? voice->Finished->Add(std::move(listener)) : 0;
}

void VoiceHandle::UnsubscribeFinished(EventToken token) {
    const auto live = table.lock();
    if (detail::Voice* voice = live ? live->Find(id) : nullptr) {
        voice->Finished->Remove(token);
    }
}

// ---- AudioService ----

AudioService::AudioService(std::unique_ptr<IAudioBackend> backend, SoundLibrary library,
                           AudioServiceSettings settings)
    : backend(std::move(backend)),
      library(std::move(library)),
      random(settings.RandomSeed),
      voices(std::make_shared<detail::VoiceTable>()) {
    voices->Owner = this;
    // Needs this->, because the parameter of the same name was moved from in the initialiser list.
    for (const auto& [name, value] : this->library.MixerParameters) {
        mixer.Expose(name, value);
    }
    for (const std::string& problem : this->library.Problems) {
        Log::Warning("Audio: " + problem);
    }
    // A bus level change re-scales the voices already sounding.
    mixerChanged = mixer.Changed().Subscribe([this](const std::string&) {
        // The event names a mixer parameter and not a bus, so the levels of all voices are worked
        // out anew.
        for (const auto& [id, voice] : voices->Voices) {
            ApplyVolume(id);
        }
    });
}

// Detaching first keeps the engine from calling a service that is being torn down. Voices are
// dropped without raising Finished.
AudioService::~AudioService() {
    Detach();
    for (const auto& [id, voice] : voices->Voices) {
        if (!voice.Silent) {
            backend->Stop(id);
        }
    }
    voices->Voices.clear();
}

AudioService& AudioService::StandIn() {
    // Lives as long as the process.
    static AudioService silent(std::make_unique<RecordingAudioBackend>(), SoundLibrary{});
    return silent;
}

PlayResult AudioService::Play(std::string_view group, float volume, float delaySeconds) {
    return Start(group, volume, delaySeconds, std::nullopt, nullptr);
}

PlayResult AudioService::PlayAt(std::string_view group, const glm::vec3& point, float volume,
                                float delaySeconds) {
    return Start(group, volume, delaySeconds, point, nullptr);
}

PlayResult AudioService::PlayFollowing(std::string_view group, const Transform& target,
                                       float volume, float delaySeconds) {
    return Start(group, volume, delaySeconds, target.Position(), &target);
}

VoiceHandle AudioService::Speak(std::string_view group, double fallbackSeconds, float volume) {
    return *Start(group, volume, 0.0F, std::nullopt, nullptr, std::max(fallbackSeconds, 0.0)).Voice;
}

// Goes through `languages` in order and draws among the recordings of the first language that has
// some. With languages de, en and variations tagged en, fr, en, the search for de finds nothing
// and en gives indexes 0 and 2, one of which is drawn. The group must have a variation; Start
// checks that first.
int AudioService::PickVariation(const SoundGroup& group) {
    const auto& variations = group.Variations;
    const auto speaking = [&](std::string_view language) {
        std::vector<int> found;
        for (std::size_t i = 0; i < variations.size(); ++i) {
            if (variations[i].Language == language) {
                found.push_back(static_cast<int>(i));
            }
        }
        return found;
    };
    for (const std::string& language : languages) {
        if (const std::vector<int> found = speaking(language); !found.empty()) {
            return found[static_cast<std::size_t>(random.Index(static_cast<int>(found.size())))];
        }
    }
    // A group that names no language draws among all its recordings, as it always did.
    if (const std::vector<int> plain = speaking(""); !plain.empty()) {
        return plain[static_cast<std::size_t>(random.Index(static_cast<int>(plain.size())))];
    }
    // Neither search matched, so a recording in another language is played rather than none.
    return random.Index(static_cast<int>(variations.size()));
}

VoiceHandle AudioService::StartSilent(const std::string& group, double seconds) {
    detail::Voice voice;
    voice.Group = group;
    voice.Silent = true;
    voice.SilentSecondsLeft = seconds;
    const VoiceId id = voices->NextId++;
    voices->Voices.emplace(id, std::move(voice));
    return VoiceHandle(voices, id);
}

PlayResult AudioService::Start(std::string_view groupName, float volume, float delaySeconds,
                               std::optional<glm::vec3> point, const Transform* follow,
                               std::optional<double> standInSeconds) {
    const SoundGroup* group = library.FindGroup(groupName);
    // One list serves both kinds of failure, so a group is named in the log once, whatever goes
    // wrong with it later.
    const auto warnOnce = [&](const std::string& why) {
        const std::string name(groupName);
        if (std::find(warnedGroups.begin(), warnedGroups.end(), name) == warnedGroups.end()) {
            warnedGroups.push_back(name);
            Log::Warning("Audio: sound group '" + name + "' " + why);
        }
    };
    if (group == nullptr || group->Variations.empty()) {
        warnOnce(group == nullptr ? "is unknown" : "has no variations");
        if (standInSeconds) {
            return PlayResult{StartSilent(std::string(groupName), *standInSeconds + delaySeconds)};
        }
        return {};
    }
    const int index = PickVariation(*group);
    const SoundVariation& variation = group->Variations[static_cast<std::size_t>(index)];
    detail::Voice voice;
    voice.Group = group->Name;
    voice.Variation = index;
    voice.Volume = volume;
    voice.Pitch = variation.Pitch;
    voice.OriginalPitch = variation.Pitch;
    voice.VariationVolume = variation.Volume;
    voice.Bus = group->Bus;
    voice.RandomVolume = group->RandomVolume;
    voice.RandomPitch = group->RandomPitch;
    if (follow != nullptr) {
        voice.Follow = Ref<Transform>(const_cast<Transform*>(follow));
        voice.Following = true;
    }
    const VoiceId id = voices->NextId++;
    // The start level has the factors ApplyVolume uses later: volume 0.5, variation 0.8 and a bus
    // at -20 dB (gain 0.1) give 0.04.
    const VoiceStart start{group->Name,     index,
                           variation.File,  volume * variation.Volume * BusGain(group->Bus),
                           variation.Pitch, std::max(delaySeconds, 0.0F),
                           point,           variation.Seconds};
    if (!backend->Start(id, start)) {
        warnOnce("could not play " + variation.File);
        if (standInSeconds) {
            const double seconds = variation.Seconds > 0.0 ? variation.Seconds : *standInSeconds;
            return PlayResult{StartSilent(group->Name, seconds + std::max(delaySeconds, 0.0F))};
        }
        return {};
    }
    voices->Voices.emplace(id, std::move(voice));
    return PlayResult{VoiceHandle(voices, id)};
}

// Two lookups: the library gives the bus's mixer parameter, the mixer its level. A voice without a
// bus, an unknown bus or an unexposed parameter plays at gain 1.
float AudioService::BusGain(const std::string& bus) const {
    if (bus.empty()) {
        return 1.0F;
    }
    const auto found = library.Buses.find(bus);
    float decibels = 0.0F;
    if (found == library.Buses.end() || !mixer.GetFloat(found->second, decibels)) {
        return 1.0F;
    }
    return AudioMixer::DecibelsToGain(decibels);
}

void AudioService::ApplyVolume(VoiceId id) {
    if (const detail::Voice* voice = voices->Find(id); voice != nullptr && !voice->Silent) {
        backend->SetVolume(
            id, std::max(voice->Volume, 0.0F) * voice->VariationVolume * BusGain(voice->Bus));
    }
}

// stopBackend tells a voice being stopped from one that ended by itself, and so also decides what
// a playlist does. An id no longer in the table is ignored, which lets callers work through a list
// of ids while listeners end some of them.
void AudioService::EndVoice(VoiceId id, bool stopBackend) {
    const auto found = voices->Voices.find(id);
    if (found == voices->Voices.end()) {
        return;
    }
    if (stopBackend && !found->second.Silent) {
        backend->Stop(id);
    }
    // Removed first, so listeners already see the voice as finished.
    std::unique_ptr<Event<VoiceHandle>> finished = std::move(found->second.Finished);
    voices->Voices.erase(found);
    finished->Invoke(VoiceHandle(voices, id));
    // Compared after the listeners ran: one that stopped or started a playlist has changed
    // playlistVoice, and the list is then left alone.
    if (id == playlistVoice) {
        playlistVoice = 0;
        // A playlist moves on when its voice ends by itself; stopping the voice stops the list.
        if (stopBackend) {
            playlistName.clear();
        } else {
            PlayNextInPlaylist();
        }
    }
}

// VoicesOf returns a separate list, needed because EndVoice erases from the table and its
// listeners may start voices. Those new ones are not in the list and play on.
void AudioService::StopGroup(std::string_view group) {
    for (const VoiceHandle& voice : VoicesOf(group)) {
        EndVoice(voice.Id(), true);
    }
}

void AudioService::FadeOutGroup(std::string_view group, float seconds) {
    for (VoiceHandle voice : VoicesOf(group)) {
        voice.FadeOut(seconds);
    }
}

void AudioService::StopAll() {
    std::vector<VoiceId> ids;
    for (const auto& [id, voice] : voices->Voices) {
        ids.push_back(id);
    }
    for (const VoiceId id : ids) {
        EndVoice(id, true);
    }
}

std::vector<VoiceHandle> AudioService::VoicesOf(std::string_view group) const {
    std::vector<VoiceHandle> result;
    for (const auto& [id, voice] : voices->Voices) {
        if (voice.Group == group) {
            result.push_back(VoiceHandle(voices, id));
        }
    }
    return result;
}

bool AudioService::StartPlaylist(std::string_view name) {
    const auto found = library.Playlists.find(name);
    if (found == library.Playlists.end()) {
        Log::Warning("Audio: unknown playlist '" + std::string(name) + "'");
        return false;
    }
    // Has to come before the name is set, since StopPlaylist clears it. An unknown name has
    // returned by now and leaves the running playlist alone.
    StopPlaylist();
    playlistName = found->first;
    playlistIndex = 0;
    PlayNextInPlaylist();
    return true;
}

void AudioService::StopPlaylist() {
    // Zeroed before EndVoice, so that the playlist part of EndVoice is skipped and a Finished
    // listener finds the playlist already stopped.
    const VoiceId voice = std::exchange(playlistVoice, 0);
    playlistName.clear();
    if (voice != 0) {
        EndVoice(voice, true);
    }
}

// playlistIndex is the entry to play next, so it moves on before the result is known and a failed
// entry is passed over. Past the end, a looping list wraps to 0 and another one is over.
void AudioService::PlayNextInPlaylist() {
    const auto found = library.Playlists.find(playlistName);
    if (found == library.Playlists.end() || found->second.Groups.empty()) {
        return;
    }
    const Playlist& playlist = found->second;
    // Tries each entry once at most, so a playlist of groups that cannot play ends quietly.
    for (std::size_t tries = 0; tries < playlist.Groups.size(); ++tries) {
        if (playlistIndex >= playlist.Groups.size()) {
            if (!playlist.Loop) {
                playlistName.clear();
                return;
            }
            playlistIndex = 0;
        }
        const PlayResult result = Play(playlist.Groups[playlistIndex++]);
        if (result.Started()) {
            playlistVoice = result.Voice->Id();
            return;
        }
    }
}

void AudioService::AttachTo(Engine& engine) {
    Detach();
    engine.AddSystem(*this);
    attached = &engine;
}

void AudioService::Detach() {
    // An engine that is already gone took its system list with it.
    if (attached != nullptr && Engine::CurrentOrNull() == attached) {
        attached->RemoveSystem(*this);
    }
    attached = nullptr;
}

void AudioService::ProcessInput() {
    if (attached != nullptr) {
        Advance(attached->Time().UnscaledDeltaTime());
    }
}

void AudioService::Advance(double seconds) {
    for (auto& [id, voice] : voices->Voices) {
        if (!voice.Following) {
            continue;
        }
        if (const Transform* target = voice.Follow.Get()) {
            backend->SetPosition(id, target->Position());
        } else {
            voice.Following = false;  // stays where the transform was last seen
        }
    }
    std::vector<VoiceId> ended;
    backend->Advance(seconds, ended);
    for (auto& [id, voice] : voices->Voices) {
        if (voice.Silent) {
            voice.SilentSecondsLeft -= seconds;
            if (voice.SilentSecondsLeft <= 0.0) {
                ended.push_back(id);
            }
        }
    }
    for (const VoiceId id : ended) {
        EndVoice(id, false);
    }
}

}  // namespace engine::audio
