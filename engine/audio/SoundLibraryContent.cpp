/*
 * Loads a sound asset and everything it includes into one library. The named asset is parsed first
 * and its includes start a queue; each asset taken from the queue adds its own includes to the end
 * and is then merged. Because Merge keeps existing entries, the named asset wins over its
 * includes, and an earlier include over a later one.
 */
#include "engine/audio/SoundLibraryContent.h"

#include <algorithm>
#include <utility>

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
    // Set only now, because the assignment above replaces the whole library.
    library.Name = std::string(name);
    // Breadth first over the includes, so one asset's includes may include further ones.
    std::vector<std::string> read{library.Name};
    std::vector<std::string> pending = std::exchange(library.Includes, {});
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const std::string included = pending[next];  // a copy: pending grows below
        if (std::find(read.begin(), read.end(), included) != read.end()) {
            continue;
        }
        // Noted before the text is fetched, so a missing asset is reported once however often it
        // is included, and two assets that include each other do not loop.
        read.push_back(included);
        const std::optional<std::string> includedText =
            catalogue.ReadText(AssetKind::Data, included);
        if (!includedText) {
            library.Problems.push_back("no data asset '" + included + "' to include");
            continue;
        }
        SoundLibrary part = SoundLibrary::FromJsonText(*includedText);
        pending.insert(pending.end(), part.Includes.begin(), part.Includes.end());
        library.Merge(std::move(part));
    }
    return library;
}

}  // namespace engine::audio
