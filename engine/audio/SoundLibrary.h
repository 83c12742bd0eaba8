#pragma once
// The sound groups, buses, mixer parameters and playlists the game knows, read from one data
// asset (content/data/SoundGroups.json):
//
//   {
//     "mixer":  {"MusicVolume": 0, "EffectsVolume": 0},           // exposed parameters, dB
//     "buses":  {"Music": "MusicVolume", "Effects": "EffectsVolume"},  // bus -> its parameter
//     "groups": {
//       "Click": {"bus": "Effects", "randomVolume": [-0.1, 0.1], "randomPitch": [-0.05, 0.05],
//                 "variations": [{"file": "sounds/click.wav", "volume": 1, "pitch": 1}]}
//     },
//     "playlists": {"Menu": {"groups": ["MenuMusic"], "loop": true}},
//     "include": ["VoiceOvers"]                  // further assets whose entries join these
//   }
//
// A spoken line is a group whose variations name their language and length:
//   {"file": "voices/en/hello.wav", "language": "en", "seconds": 1.6}
// and the service picks among the recordings of the language in use (AudioService::SetLanguages).
//
// Files are relative to the content folder. Parsing never throws: bad entries are reported in
// `Problems` and skipped, so one typo silences one group, not the game.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

struct SoundVariation {
    std::string File;
    // Gain of this recording, multiplied into every voice of it.
    float Volume = 1.0F;
    // The voice's original pitch (1 is the recording's own speed).
    float Pitch = 1.0F;
    // The language spoken in it ("sv", "en"); empty for a sound that speaks none.
    std::string Language;
    // The recording's length in seconds, when the library knows it (spoken lines); 0 unknown.
    double Seconds = 0.0;
};

// A closed range [Min, Max] of a random offset.
struct FloatRange {
    float Min = 0.0F;
    float Max = 0.0F;
};

struct SoundGroup {
    std::string Name;
    std::vector<SoundVariation> Variations;
    // Empty: no bus, the voice is not scaled by any mixer parameter.
    std::string Bus;
    // Present when the group draws a random volume (pitch) offset per voice.
    std::optional<FloatRange> RandomVolume;
    std::optional<FloatRange> RandomPitch;
};

struct Playlist {
    std::string Name;
    std::vector<std::string> Groups;
    bool Loop = true;
};

struct SoundLibrary {
    // The data asset the library was read from (which names its mixer); empty for one read from
    // text alone.
    std::string Name;
    std::map<std::string, SoundGroup, std::less<>> Groups;
    // Bus name -> the mixer parameter (decibels) that sets its level.
    std::map<std::string, std::string, std::less<>> Buses;
    // Exposed mixer parameters and their starting values.
    std::map<std::string, float, std::less<>> MixerParameters;
    std::map<std::string, Playlist, std::less<>> Playlists;
    // Assets named by "include", in order; LoadSoundLibrary reads them into this library.
    std::vector<std::string> Includes;
    std::vector<std::string> Problems;

    const SoundGroup* FindGroup(std::string_view name) const;

    // Reads the JSON text above; malformed text gives an empty library with one problem.
    static SoundLibrary FromJsonText(std::string_view text);

    // Adds `other`'s groups, buses, mixer parameters, playlists and problems. A name this library
    // already has keeps its entry, and the clash is reported in Problems.
    void Merge(SoundLibrary other);
};

}  // namespace engine::audio
