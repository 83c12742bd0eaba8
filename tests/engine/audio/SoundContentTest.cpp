#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
            if (!variation.Language.empty()) {
                continue;  // a spoken line: SpokenLinesAreEveryVoicedTextInEachLanguage
            }
            // Kept tiny: mono 16-bit at 22050 Hz, under half a second, plus the header.
            EXPECT_LT(std::filesystem::file_size(file), 22050U + 64U);
        }
        if (!group.Bus.empty()) {
            EXPECT_TRUE(library.Buses.count(group.Bus) == 1) << group.Bus;
        }
    }
}

// The format scripts/make-voices.sh writes: mono, 8 bits, 11025 Hz.
struct WaveFacts {
    int Channels = 0;
    int Rate = 0;
    int Bits = 0;
    double Seconds = 0.0;
};

WaveFacts ReadWave(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto number = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = (value << 8U) | bytes.at(at + static_cast<std::size_t>(i));
        }
        return value;
    };
    WaveFacts facts;
    // The plain 44-byte header Python's wave module writes: "fmt " at 12, "data" at 36.
    if (bytes.size() < 44 || std::string(bytes.begin() + 36, bytes.begin() + 40) != "data") {
        return facts;
    }
    facts.Channels = static_cast<int>(number(22, 2));
    facts.Rate = static_cast<int>(number(24, 4));
    facts.Bits = static_cast<int>(number(34, 2));
    const std::uint32_t frameBytes = number(32, 2);
    facts.Seconds = frameBytes == 0 || facts.Rate == 0
                        ? 0.0
                        : static_cast<double>(number(40, 4)) / frameBytes / facts.Rate;
    return facts;
}

// Every text a string table marks as spoken (its key holds ".vo.") has a recording in that
// table's language, and each recording is as long as the library says: a line added or changed
// without running scripts/make-voices.sh again shows here.
TEST(SoundContent, SpokenLinesAreEveryVoicedTextInEachLanguage) {
    const std::filesystem::path root = PIM_CONTENT_DIR;
    const AssetCatalogue catalogue(root);
    const SoundLibrary library = LoadSoundLibrary(catalogue);
    int lines = 0;
    for (const std::string& language : {std::string("sv"), std::string("en")}) {
        const auto table = catalogue.LoadDataJson(language);
        ASSERT_TRUE(table.has_value()) << language;
        for (const auto& [key, text] : table->items()) {
            if (key.find(".vo.") == std::string::npos) {
                continue;
            }
            SCOPED_TRACE(language + " " + key);
            ++lines;
            const SoundGroup* group = library.FindGroup(key);
            ASSERT_NE(group, nullptr);
            const auto spoken = std::find_if(
                group->Variations.begin(), group->Variations.end(),
                [&](const SoundVariation& variation) { return variation.Language == language; });
            ASSERT_NE(spoken, group->Variations.end());
            const WaveFacts facts = ReadWave(root / spoken->File);
            EXPECT_EQ(facts.Channels, 1);
            EXPECT_EQ(facts.Rate, 11025);
            EXPECT_EQ(facts.Bits, 8);
            EXPECT_NEAR(facts.Seconds, spoken->Seconds, 0.01);
            // A line is a sentence or two, not a speech.
            EXPECT_LT(spoken->Seconds, 8.0);
        }
    }
    EXPECT_GT(lines, 0);
}

TEST(SoundContent, MissingAssetGivesAnEmptyLibraryWithAProblem) {
    const AssetCatalogue catalogue(std::filesystem::temp_directory_path() / "pim-no-content");
    const SoundLibrary library = LoadSoundLibrary(catalogue);
    EXPECT_TRUE(library.Groups.empty());
    EXPECT_EQ(library.Problems.size(), 1U);
}

}  // namespace
}  // namespace engine::audio
