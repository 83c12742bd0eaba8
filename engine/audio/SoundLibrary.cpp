/*
 * Turns the JSON text of a sound asset into a SoundLibrary and joins two libraries into one.
 * FromJsonText parses the whole text once, then walks the top-level sections in turn, handing the
 * groups to ReadGroups. No section is required: one that is absent or, "include" aside, of the
 * wrong JSON type is passed over without a report. Merge rests on map emplace, so the library
 * merged into keeps its own entry when names clash.
 */
#include "engine/audio/SoundLibrary.h"

#include <nlohmann/json.hpp>

namespace engine::audio {

namespace {

using Json = nlohmann::json;

// An absent key and a malformed range both give nullopt, but only the malformed one is reported,
// since a group may leave its ranges out.
std::optional<FloatRange> ReadRange(const Json& group, const char* key, const std::string& name,
                                    std::vector<std::string>& problems) {
    const auto found = group.find(key);
    if (found == group.end()) {
        return std::nullopt;
    }
    // The size is tested before the elements, because indexing a const JSON array past its end is
    // undefined.
    if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number()) {
        problems.push_back("group '" + name + "': " + key + " must be [min, max]");
        return std::nullopt;
    }
    return FloatRange{(*found)[0].get<float>(), (*found)[1].get<float>()};
}

// A value of the wrong type counts as absent and is not reported: "volume": "loud" gives the
// fallback, 1.0 for a variation.
float NumberOr(const Json& object, const char* key, float fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}

std::string TextOr(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Works through the groups one by one and adds what it can read of each to `library`; a bad entry
// costs only itself, and the loop goes on.
void ReadGroups(const Json& groups, SoundLibrary& library) {
    for (const auto& [name, body] : groups.items()) {
        if (!body.is_object()) {
            library.Problems.push_back("group '" + name + "' is not an object");
            continue;
        }
        SoundGroup group;
        group.Name = name;
        // A bus that is not a string leaves Bus empty, which means the group has no bus.
        if (const auto bus = body.find("bus"); bus != body.end() && bus->is_string()) {
            group.Bus = bus->get<std::string>();
        }
        group.RandomVolume = ReadRange(body, "randomVolume", name, library.Problems);
        group.RandomPitch = ReadRange(body, "randomPitch", name, library.Problems);
        if (const auto variations = body.find("variations");
            variations != body.end() && variations->is_array()) {
            for (const Json& entry : *variations) {
                // An entry that is no object has no members to search, so end() stands in; the
                // test below checks is_object first and dereferences `file` only once it is known
                // to point at a member.
                const auto file = entry.is_object() ? entry.find("file") : entry.end();
                if (!entry.is_object() || file == entry.end() || !file->is_string()) {
                    library.Problems.push_back("group '" + name + "': a variation has no file");
                    continue;
                }
                // A length that is not a positive number counts as unknown.
                const float seconds = NumberOr(entry, "seconds", 0.0F);
                // The braces fill SoundVariation in the order its fields are declared. Volume and
                // Pitch are both floats, so swapping them in the struct would still compile and
                // mix the two up here.
                group.Variations.push_back(
                    {file->get<std::string>(), NumberOr(entry, "volume", 1.0F),
                     NumberOr(entry, "pitch", 1.0F), TextOr(entry, "language"),
                     seconds > 0.0F ? static_cast<double>(seconds) : 0.0});
            }
        }
        // The group is reported but still added below, so FindGroup can return a group whose
        // Variations are empty, and its users must allow for that.
        if (group.Variations.empty()) {
            library.Problems.push_back("group '" + name + "' has no variations");
        }
        library.Groups.emplace(name, std::move(group));
    }
}

}  // namespace

// The pointer leads into the map: adding other groups leaves it valid, but it must not outlive the
// library.
const SoundGroup* SoundLibrary::FindGroup(std::string_view name) const {
    const auto found = Groups.find(name);
    return found == Groups.end() ? nullptr : &found->second;
}

SoundLibrary SoundLibrary::FromJsonText(std::string_view text) {
    SoundLibrary library;
    // The last argument turns exceptions off; malformed text then gives a discarded value, which
    // the next test catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        library.Problems.emplace_back("sound groups: not a JSON object");
        return library;
    }
    if (const auto mixer = root.find("mixer"); mixer != root.end() && mixer->is_object()) {
        for (const auto& [name, value] : mixer->items()) {
            if (value.is_number()) {
                library.MixerParameters[name] = value.get<float>();
            } else {
                library.Problems.push_back("mixer parameter '" + name + "' is not a number");
            }
        }
    }
    if (const auto buses = root.find("buses"); buses != root.end() && buses->is_object()) {
        for (const auto& [name, value] : buses->items()) {
            if (value.is_string()) {
                library.Buses[name] = value.get<std::string>();
            } else {
                library.Problems.push_back("bus '" + name + "' needs a parameter name");
            }
        }
    }
    if (const auto groups = root.find("groups"); groups != root.end() && groups->is_object()) {
        ReadGroups(*groups, library);
    }
    if (const auto lists = root.find("playlists"); lists != root.end() && lists->is_object()) {
        for (const auto& [name, body] : lists->items()) {
            Playlist playlist;
            playlist.Name = name;
            // A body that is no object gets end() here, so the one test below covers both a wrong
            // body and a missing "groups" member.
            const auto groups = body.is_object() ? body.find("groups") : body.end();
            if (groups == body.end() || !groups->is_array()) {
                library.Problems.push_back("playlist '" + name + "' has no groups");
                continue;
            }
            // Items that are not strings are dropped without a report, so a playlist can be added
            // with no groups at all.
            for (const Json& group : *groups) {
                if (group.is_string()) {
                    playlist.Groups.push_back(group.get<std::string>());
                }
            }
            if (const auto loop = body.find("loop"); loop != body.end() && loop->is_boolean()) {
                playlist.Loop = loop->get<bool>();
            }
            library.Playlists.emplace(name, std::move(playlist));
        }
    }
    if (const auto includes = root.find("include"); includes != root.end()) {
        if (!includes->is_array()) {
            library.Problems.emplace_back("include must be a list of asset names");
        } else {
            for (const Json& name : *includes) {
                if (name.is_string()) {
                    library.Includes.push_back(name.get<std::string>());
                }
            }
        }
    }
    return library;
}

namespace {

// Moves each entry of `from` across unless its name is taken. If both sides hold "Click", `into`
// keeps its own and the problem reads "group 'Click' is defined twice". The values in `from` are
// not to be used afterwards.
template <class Map>
void MergeInto(Map& into, Map& from, const char* what, std::vector<std::string>& problems) {
    for (auto& [name, value] : from) {
        if (!into.emplace(name, std::move(value)).second) {
            problems.push_back(std::string(what) + " '" + name + "' is defined twice");
        }
    }
}

}  // namespace

// `other` is taken by value, so the moves below empty this function's own object. Its Name and
// Includes are not carried over: a caller that wants the includes followed must read them before
// the merge.
void SoundLibrary::Merge(SoundLibrary other) {
    MergeInto(Groups, other.Groups, "group", Problems);
    MergeInto(Buses, other.Buses, "bus", Problems);
    MergeInto(MixerParameters, other.MixerParameters, "mixer parameter", Problems);
    MergeInto(Playlists, other.Playlists, "playlist", Problems);
    Problems.insert(Problems.end(), other.Problems.begin(), other.Problems.end());
}

}  // namespace engine::audio
