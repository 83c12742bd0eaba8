// The game's runtime plays 2D physics from scene text, and its accelerometer follows the tilt
// keys of an input script, as a person at a desktop plays.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

namespace pim::app {
namespace {

// Writes down, every frame, the accelerometer's reading and its object's height.
class TiltAndHeight : public engine::Component {
public:
    PIM_REFLECTABLE(TiltAndHeight);
    static inline std::vector<glm::vec3> Readings;
    static inline std::vector<float> Heights;

protected:
    void Update() override {
        Readings.push_back(engine::input::Input::Current().Acceleration());
        Heights.push_back(GetTransform().Position().y);
    }
};

PIM_REFLECT(TiltAndHeight, "Test.TiltAndHeight");

class PhysicsRun : public ::testing::Test {
protected:
    PhysicsRun() {
        engine::TypeRegistry::Instance().Register<TiltAndHeight>();
        TiltAndHeight::Readings.clear();
        TiltAndHeight::Heights.clear();
        // A crate dropped from 3 m onto a floor whose top is at 0.
        Write("content/scenes/drop.scene.json", R"({"objects": [
            {"name": "Floor", "transform": {"position": [0, -0.5]}, "components": [
              {"type": "engine.physics2d.BoxCollider2D", "Size": [20, 1]}]},
            {"name": "Crate", "transform": {"position": [0, 3.5]}, "components": [
              {"type": "engine.physics2d.Body2D"},
              {"type": "engine.physics2d.BoxCollider2D"},
              {"type": "Test.TiltAndHeight"}]}]})");
        Write("tilt.json", R"([{"at": 0.5, "key": "L", "seconds": 0.5}])");
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    const engine::testing::TempFolder folder{"pim-physics-run"};
};

TEST_F(PhysicsRun, ACrateFallsOntoTheFloorWhileTheTiltKeyLeansTheAccelerometer) {
    AppOptions options;
    options.Headless = true;
    options.ContentDir = (folder / "content").string();
    options.DataDir = (folder / "data").string();
    options.Scene = "drop";
    options.ScriptFile = (folder / "tilt.json").string();
    options.Seconds = 2.0;
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(options, out, errors), 0) << errors.str();
    EXPECT_NE(out.str().find("0 warnings, 0 errors"), std::string::npos) << out.str();

    ASSERT_GT(TiltAndHeight::Heights.size(), 100U);
    EXPECT_NEAR(TiltAndHeight::Heights.front(), 0.5F + 3.0F, 0.05F);
    EXPECT_NEAR(TiltAndHeight::Heights.back(), 0.5F, 0.02F);  // landed and at rest

    // Upright until the key goes down, leaning right while it is held, upright again after.
    const std::vector<glm::vec3>& readings = TiltAndHeight::Readings;
    EXPECT_EQ(readings.front(), glm::vec3(0.0F, -1.0F, 0.0F));
    EXPECT_EQ(readings.back(), glm::vec3(0.0F, -1.0F, 0.0F));
    const auto leaning = std::count_if(readings.begin(), readings.end(),
                                       [](const glm::vec3& reading) { return reading.x > 0.5F; });
    EXPECT_NEAR(static_cast<double>(leaning), 30.0, 2.0);  // half a second of 60 frames
}

}  // namespace
}  // namespace pim::app
