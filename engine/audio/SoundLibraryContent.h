#pragma once
// Reads the sound library from a content folder's data asset.
#include <string_view>

#include "engine/audio/SoundLibrary.h"

namespace engine {
class AssetCatalogue;
}

namespace engine::audio {

inline constexpr std::string_view SOUND_GROUPS_ASSET = "SoundGroups";

// The library in data asset `name`, named after it; an empty one (with one problem) when there is
// none. The assets it includes are read into it, once each (an asset that includes itself or one
// already read is not read again); one that is missing is a problem, not a failure.
SoundLibrary LoadSoundLibrary(const AssetCatalogue& catalogue,
                              std::string_view name = SOUND_GROUPS_ASSET);

}  // namespace engine::audio
