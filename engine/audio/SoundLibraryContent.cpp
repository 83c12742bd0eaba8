#include "engine/audio/SoundLibraryContent.h"

#include "engine/content/AssetCatalogue.h"

namespace engine::audio {

SoundLibrary LoadSoundLibrary(const AssetCatalogue& catalogue, std::string_view name) {
    const std::optional<std::string> text = catalogue.ReadText(AssetKind::Data, name);
    SoundLibrary library;
    if (!text) {
        library.Problems.push_back("no data asset '" + std::string(name) + "'");
    } else {
        library = SoundLibrary::FromJsonText(*text);
    }
    library.Name = std::string(name);
    return library;
}

}  // namespace engine::audio
