#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "app/HeadlessRun.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/math/Color.h"
#include "engine/core/testing/TempFolder.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"

namespace pim::app {
namespace {

using PartType = Pim::RobotPart::PartType;

// The first colour of the paint wheel ("#E4572E"), the one the script paints the head with, as
// "r g b" in bytes.
constexpr const char* WHEEL_RED = "228 87 46";

std::string Bytes(const engine::Color& color) {
    const auto byte = [](float channel) { return std::to_string(std::lround(channel * 255.0F)); };
    return byte(color.R) + " " + byte(color.G) + " " + byte(color.B);
}

// A child's visits to the workshop, played through the game's own runtime with the scripted
// finger a person would use, over one data folder that outlives each run.
class WorkshopRun : public ::testing::Test {
protected:
    int Run(const std::string& script, const std::function<void(GameRuntime&)>& atEnd) {
        AppOptions options;
        options.Headless = true;
        options.ScriptFile = script;
        options.DataDir = (folder.Path() / "data").string();
        options.ScreenshotDir = (folder.Path() / "shots").string();
        options.Seconds = 24.0;
        out.str("");
        errors.str("");
        return RunHeadless(options, out, errors, HeadlessDrawing::SavedFramesOnly, atEnd);
    }

    const engine::testing::TempFolder folder{"pim-workshop-run"};
    std::ostringstream out;
    std::ostringstream errors;
};

// The first visit, guided, builds a robot from the shelf (head, body, legs), paints its head red
// and closes the workshop: the profile keeps the robot in its buddy slots. At the next visit,
// after the game has been started again, the robot stands in its box as it was left, and that
// box's blueprint holds it.
TEST_F(WorkshopRun, ARobotBuiltAndPaintedIsInItsBoxOnTheNextVisit) {
    ASSERT_EQ(Run(PIM_SOURCE_ROOT "/scripts/workshop.json",
                  [](GameRuntime&) {
                      const Pim::Users::User& child = Pim::Users::UserData::CurrentUser();
                      EXPECT_EQ(child.BuddyHead, "mekko_robot1_head");
                      EXPECT_EQ(child.BuddyBody, "mekko_robot1_body");
                      EXPECT_EQ(child.BuddyLegs, "mekko_robot1_legs");
                      EXPECT_EQ(Bytes(child.BuddyHeadColor), WHEEL_RED);
                      EXPECT_NE(Bytes(child.BuddyBodyColor), WHEEL_RED);
                  }),
              0)
        << errors.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();
    for (const char* shot : {"02-workshop-open", "05-robot-complete", "07-head-painted",
                             "09-robot-home", "10-level-select-lit"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "shots" / (std::string(shot) + ".png")))
            << shot;
    }

    // Started again: the profile menu, then the workshop once the guide, who has not yet shown
    // the levels, lights it again.
    const std::filesystem::path visit = folder.Path() / "visit.json";
    std::ofstream(visit) << R"({"at": 3.3, "tap": [0.1172, 0.5625]}
{"at": 6.8, "tap": [0.8828, 0.875]})";
    ASSERT_EQ(Run(visit.string(),
                  [](GameRuntime&) {
                      auto* boxes = engine::FindByName("Boxes", engine::IncludeInactive::Yes)
                                        ->GetComponent<Pim::RobotBoxMenu>();
                      ASSERT_NE(boxes->CurrentModel(), nullptr);
                      Pim::RobotModel& model = *boxes->CurrentModel();
                      ASSERT_TRUE(model.IsComplete());
                      EXPECT_EQ(model.GetPart(PartType::Head)->PartId(), "mekko_robot1_head");
                      EXPECT_EQ(Bytes(model.GetPart(PartType::Head)->Color), WHEEL_RED);
                      const Pim::Users::User& child = Pim::Users::UserData::CurrentUser();
                      ASSERT_FALSE(child.BuiltRobots.empty());
                      EXPECT_EQ(child.BuiltRobots[0].Head, "mekko_robot1_head");
                      EXPECT_EQ(child.BuiltRobots[0].Legs, "mekko_robot1_legs");
                      EXPECT_EQ(Bytes(child.BuiltRobots[0].HeadColor), WHEEL_RED);
                  }),
              0)
        << errors.str();
}

}  // namespace
}  // namespace pim::app
