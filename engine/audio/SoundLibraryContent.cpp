#include "engine/audio/SoundLibraryContent.h"

#include "engine/content/AssetCatalogue.h"

namespace engine::audio {

SoundLibrary LoadSoundLibrary(const AssetCatalogue& catalogue, std::string_view name) {
    const std::optional<std::string> text = catalogue.ReadText(AssetKind::Data, name);
    if (!text) {
        SoundLibrary empty;
        empty.Problems.push_back("no data asset '" + std::string(name) + "'");
        return empty;
    }
    return SoundLibrary::FromJsonText(*text);
}

}  // namespace engine::audio
