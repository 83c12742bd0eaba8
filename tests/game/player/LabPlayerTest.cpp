// The wheel sound of the lab's walking robot, as frames of 0.02 s: silent at rest, louder as the
// agent drives and as the robot turns, held through frames in which the clock stands still, and
// easing back to silence when it stops.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "game/player/LabPlayer.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

// A lab floor 12 across and the robot on its left end, driving with a top speed of 2; a full
// speed sounds at 0.5.
const std::string LAB = R"(
    {"name": "Floor", "transform": {"position": [0, -0.1, 0], "scale": [12, 0.2, 4]},
     "components": [{"type": "engine.nav.NavMeshSurface"}]},
    {"name": "Robot", "transform": {"position": [-5, 0, 0]},
     "components": [
       {"type": "engine.nav.NavMeshAgent", "Speed": 2, "Acceleration": 40, "UpdateRotation": false},
       {"type": "Pim.LabPlayer", "SpeedToSoundRatio": 0.25, "SmoothTime": 0.1,
        "WheelSound": {"SoundGroups": [{"SoundGroup": "Wheels"}]}}]})";

class LabRobotSound : public testing::PlayerFixture {
public:
    LabRobotSound() {
        engine::nav::RegisterNavTypes(engine::TypeRegistry::Instance());
        nav.emplace(GetEngine());
    }
    void TearDown() override {
        nav.reset();
        PlayerFixture::TearDown();
    }

    LabPlayer& Sound() { return Get<LabPlayer>("Robot"); }
    // The wheels' volume; 0 while no voice sounds (a clip at strength 0 starts none).
    float Wheels() const { return std::max(Volume("Wheels"), 0.0F); }
    engine::nav::NavMeshAgent& Agent() { return Get<engine::nav::NavMeshAgent>("Robot"); }

private:
    std::optional<engine::nav::NavWorld> nav;
};

TEST_F(LabRobotSound, DrivingSoundsHoldsThroughAStoppedClockAndFadesWhenItStops) {
    Load(LAB);
    Step(5);
    EXPECT_NEAR(Wheels(), 0.0F, 1e-4F) << "silent at rest";

    ASSERT_TRUE(Agent().SetDestination({5, 0, 0}));
    Step(50);
    EXPECT_NEAR(Wheels(), 0.5F, 0.03F) << "full speed after a second";

    // The clock stops (a pause menu): frames of no game time leave the sound as it was.
    GetEngine().Time().SetTimeScale(0.0);
    Step(10);
    EXPECT_NEAR(Wheels(), 0.5F, 0.03F);
    EXPECT_TRUE(std::isfinite(Sound().CurrentVolume()));
    EXPECT_TRUE(std::isfinite(Sound().CurrentAngularVelocity())) << "no turn rate from no time";

    GetEngine().Time().SetTimeScale(1.0);
    Agent().ResetPath();
    Step(50);
    EXPECT_TRUE(std::isfinite(Wheels()));
    EXPECT_LT(Wheels(), 0.03F) << "silent again once stopped";
}

TEST_F(LabRobotSound, TurningOnTheSpotSoundsByItsTurnRate) {
    Load(LAB);
    Step(2);
    // A quarter turn a second, turned by other code (the agent leaves the rotation alone).
    engine::Transform& robot = Get<engine::Transform>("Robot");
    for (int frame = 0; frame < 50; ++frame) {
        robot.SetRotation(engine::math::AngleAxis(1.8F, engine::math::AXIS_UP) * robot.Rotation());
        Step();
    }
    EXPECT_NEAR(Sound().CurrentAngularVelocity(), 90.0F, 0.5F);
    EXPECT_NEAR(Wheels(), 90.0F * 0.005F, 0.03F);
}

TEST_F(LabRobotSound, WithoutAnAgentItWarnsOnceAndSoundsOnlyTurns) {
    Load(R"({"name": "Robot", "components": [{"type": "Pim.LabPlayer",
             "WheelSound": {"SoundGroups": [{"SoundGroup": "Wheels"}]}}]})");
    Step(10);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning).size(), 1U);
    EXPECT_NEAR(Wheels(), 0.0F, 1e-4F);
}

}  // namespace
}  // namespace Pim
