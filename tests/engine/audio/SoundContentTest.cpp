#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/SoundLibraryContent.h"
#include "engine/content/AssetCatalogue.h"

namespace engine::audio {
namespace {

// The game's own content: every group it names has a variation whose file is there, so the
// sound set on disk and the data asset cannot drift apart unnoticed.
TEST(SoundContent, EveryGroupOfTheGameHasItsFiles) {
    const std::filesystem::path root = PIM_CONTENT_DIR;
    const AssetCatalogue catalogue(root);
    const SoundLibrary library = LoadSoundLibrary(catalogue);
    EXPECT_TRUE(library.Problems.empty());
    // Named after its asset, which is how a scene names its mixer.
    EXPECT_EQ(library.Name, "SoundGroups");
    ASSERT_FALSE(library.Groups.empty());
    for (const auto& [name, group] : library.Groups) {
        SCOPED_TRACE(name);
        for (const SoundVariation& variation : group.Variations) {
            const std::filesystem::path file = root / variation.File;
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            // Kept tiny: mono 16-bit at 22050 Hz, under half a second, plus the header.
            EXPECT_LT(std::filesystem::file_size(file), 22050U + 64U);
        }
        if (!group.Bus.empty()) {
            EXPECT_TRUE(library.Buses.count(group.Bus) == 1) << group.Bus;
        }
    }
}

TEST(SoundContent, MissingAssetGivesAnEmptyLibraryWithAProblem) {
    const AssetCatalogue catalogue(std::filesystem::temp_directory_path() / "pim-no-content");
    const SoundLibrary library = LoadSoundLibrary(catalogue);
    EXPECT_TRUE(library.Groups.empty());
    EXPECT_EQ(library.Problems.size(), 1U);
}

}  // namespace
}  // namespace engine::audio
