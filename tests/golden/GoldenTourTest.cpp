#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Launch.h"
#include "engine/core/testing/TempFolder.h"
#include "tests/golden/ImageCompare.h"

namespace pim::golden {
namespace {

// A channel may be this far off (antialiased edges move by a step or two between rasteriser
// builds) and this many pixels of a 1280 x 720 frame may be further off than that (a glyph
// edge or two); a missing label, a wrong colour or a wrong order changes thousands.
constexpr int CHANNEL_TOLERANCE = 8;
constexpr long PIXELS_ALLOWED_OVER = 200;

// A scripted tour drawn headless as scripts/update-golden.sh takes it, frame by frame against
// the checked-in pictures of its folder: the game's tour (scripts/tour.json) from its first
// scene, the gallery's (scripts/gallery-tour.json), and a robot built and painted in the
// workshop (scripts/workshop.json). A frame that differs leaves the drawn
// picture and a map of the differences in a folder the failure names.
TEST(GoldenTour, EveryScreenshotMatchesItsCheckedInPicture) {
    struct Tour {
        std::string name;
        std::string scene;  // empty: the game's first scene
        std::string script;
        std::filesystem::path golden;
    };
    const std::vector<Tour> tours = {
        {"tour", "", PIM_TOUR_SCRIPT, std::filesystem::path(PIM_GOLDEN_ROOT) / "tour"},
        {"gallery", "gallery", PIM_GALLERY_SCRIPT,
         std::filesystem::path(PIM_GOLDEN_ROOT) / "gallery"},
        {"workshop", "", PIM_WORKSHOP_SCRIPT, std::filesystem::path(PIM_GOLDEN_ROOT) / "workshop"},
    };
    for (const Tour& tour : tours) {
        SCOPED_TRACE(tour.name);
        const engine::testing::TempFolder folder("pim-golden");
        const std::filesystem::path shots = folder.Path() / "shots";
        const std::string data = (folder.Path() / "data").string();
        const std::string shotsArgument = shots.string();
        std::vector<std::string_view> arguments = {
            "--headless", "--content", PIM_CONTENT_ROOT,   "--data-dir", data,
            "--script",   tour.script, "--screenshot-dir", shotsArgument};
        if (!tour.scene.empty()) {
            arguments.insert(arguments.end(), {"--scene", tour.scene});
        }
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(pim::app::Launch(arguments, "", out, errors), 0) << errors.str();

        std::vector<std::filesystem::path> goldens;
        for (const auto& entry : std::filesystem::directory_iterator(tour.golden)) {
            if (entry.path().extension() == ".png") {
                goldens.push_back(entry.path());
            }
        }
        std::sort(goldens.begin(), goldens.end());
        ASSERT_FALSE(goldens.empty()) << "no pictures in " << tour.golden.string();
        std::size_t drawnCount = 0;
        for (const auto& entry : std::filesystem::directory_iterator(shots)) {
            drawnCount += entry.path().extension() == ".png" ? 1 : 0;
        }
        EXPECT_EQ(drawnCount, goldens.size())
            << "the script and " << tour.golden.string() << " differ in frames";

        const std::filesystem::path kept =
            std::filesystem::temp_directory_path() / "pim-golden-failed" / tour.name;
        for (const std::filesystem::path& golden : goldens) {
            SCOPED_TRACE(golden.filename().string());
            const std::optional<Image> expected = LoadPng(golden);
            const std::optional<Image> actual = LoadPng(shots / golden.filename());
            ASSERT_TRUE(expected.has_value());
            ASSERT_TRUE(actual.has_value()) << "the script saved no such frame";
            const Difference difference = Compare(*expected, *actual, CHANNEL_TOLERANCE);
            ASSERT_TRUE(difference.SameSize);
            if (difference.PixelsOver > PIXELS_ALLOWED_OVER) {
                std::filesystem::create_directories(kept);
                SavePng(*actual, kept / golden.filename());
                SavePng(difference.Map, kept / ("diff-" + golden.filename().string()));
            }
            EXPECT_LE(difference.PixelsOver, PIXELS_ALLOWED_OVER)
                << "largest channel difference " << difference.Largest
                << "; drawn frame and map in " << kept.string();
        }
    }
}

}  // namespace
}  // namespace pim::golden
