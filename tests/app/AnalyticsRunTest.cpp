/*
 * Runs the application headless on a tiny content folder and checks that a level view travels from
 * a scene component through the analytics client to a local collector. The fixture writes the
 * content and registers the reporting component before a test calls Run. Runs within one test
 * share a data folder, so events left in the device buffer by one run are there for the next.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/Component.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/Reflect.h"
#include "game/data/StatisticsManager.h"
#include "tools/collector/Collector.h"

namespace pim::app {
namespace {

// Reports a level view in its first frame, as the loading screen does when a level opens.
class TrackLevelOnStart : public engine::Component {
public:
    PIM_REFLECTABLE(TrackLevelOnStart);
    int Level = 1;

protected:
    void Start() override { Pim::StatisticsManager::TrackLevel(Level); }
};

PIM_REFLECT(TrackLevelOnStart, "Test.TrackLevelOnStart",
            .Field("Level", &TrackLevelOnStart::Level));

class AnalyticsRun : public ::testing::Test {
protected:
    AnalyticsRun() {
        // The scene below names this type by its reflected name, so it has to be registered before
        // a run loads that scene.
        engine::TypeRegistry::Instance().Register<TrackLevelOnStart>();
        Write("data/BuildList.json", R"(["level"])");
        Write("data/SdkBuildConfig.json", R"({"modelVersion": "0.2.2-r7"})");
        Write("data/DataClientConfig.json",
              R"({"productName": "pim", "productFamily": "pim-calendar",
                  "useBufferType": "fileBinary", "bufferEvents": 10})");
        Write("scenes/level.scene.json", R"({"objects": [
            {"name": "Analytics", "components": [
              {"type": "Nox.Data.DataClient", "Config": "DataClientConfig"},
              {"type": "Pim.StatisticsManager"}]},
            {"name": "Level", "components": [{"type": "Test.TrackLevelOnStart", "Level": 1}]}]})");
    }

    // The stream does not create missing folders, so they are made first. It is a temporary, so
    // the file is closed and complete when the statement ends.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Returns the exit code, 0 for success. The 30 frames bound the run, and its end is what
    // triggers sending at quit.
    int Run(const std::string& endpoint) {
        AppOptions options;
        options.Headless = true;
        options.Frames = 30;
        options.ContentDir = (folder / "content").string();
        options.DataDir = (folder / "data").string();
        options.AnalyticsEndpoint = endpoint;
        return RunHeadless(options, out, errors);
    }

    engine::testing::TempFolder folder{"pim-analytics-run"};
    std::ostringstream out;
    std::ostringstream errors;
};

// The view goes out at quit, since ten events make a batch and one was tracked.
TEST_F(AnalyticsRun, ALevelViewReachesTheCollectorAtQuit) {
    std::ostringstream received;
    tools::Collector collector({}, received);
    std::string error;
    ASSERT_TRUE(collector.Start(error)) << error;

    ASSERT_EQ(Run(collector.EventsUrl()), 0) << errors.str();
    // Stopped before the text and counts are read, so that the checks look at a finished result.
    collector.Stop();

    const std::string events = received.str();
    EXPECT_EQ(collector.Counts().Events, 1U) << events;
    EXPECT_NE(events.find("scene-view"), std::string::npos) << events;
    EXPECT_NE(events.find("\"level-1\""), std::string::npos) << events;
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
}

// Tracked while the collector is away, the view waits in the device buffer and goes out with
// the first run that reaches one.
TEST_F(AnalyticsRun, EventsWaitOnTheDeviceUntilACollectorAnswers) {
    ASSERT_EQ(Run(""), 0) << errors.str();
    EXPECT_GT(std::filesystem::file_size(folder / "data" / "NoxDataBuffer.bin"), 0U);

    std::ostringstream received;
    tools::Collector collector({}, received);
    std::string error;
    ASSERT_TRUE(collector.Start(error)) << error;
    out.str("");
    ASSERT_EQ(Run(collector.EventsUrl()), 0) << errors.str();
    collector.Stop();

    // One view per run: the one kept from the first run and the one tracked in the second.
    EXPECT_EQ(collector.Counts().Events, 2U) << received.str();
    // An emptied buffer shows that delivered events are not kept to be sent again.
    EXPECT_EQ(std::filesystem::file_size(folder / "data" / "NoxDataBuffer.bin"), 0U);
}

}  // namespace
}  // namespace pim::app
