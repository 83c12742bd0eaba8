// The accelerometer as an input: readings queued by a feed (a fake one here, the key tilt on a
// desktop) become the frame's reading at the next ProcessInput.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/KeyTiltFeed.h"

namespace engine::input {
namespace {

constexpr double TICK = 1.0 / 60.0;

// A sensor that gives the readings of its list, one per frame, then holds the last.
class FakeAccelerometer final : public IInputFeed {
public:
    explicit FakeAccelerometer(std::vector<glm::vec3> readings) : readings(std::move(readings)) {}
    void Pump(Input& input) override {
        if (next < readings.size()) {
            input.QueueAcceleration(readings[next++]);
        }
    }

private:
    std::vector<glm::vec3> readings;
    std::size_t next = 0;
};

void ExpectReading(const Input& input, glm::vec3 expected) {
    EXPECT_NEAR(input.Acceleration().x, expected.x, 1e-5F);
    EXPECT_NEAR(input.Acceleration().y, expected.y, 1e-5F);
    EXPECT_NEAR(input.Acceleration().z, expected.z, 1e-5F);
}

TEST(Accelerometer, ReadsUprightUntilAReadingComesThenEachFramesLastReading) {
    Input input;
    ExpectReading(input, {0.0F, -1.0F, 0.0F});
    FakeAccelerometer sensor({{0.5F, -0.8F, 0.0F}, {0.0F, 0.0F, -1.0F}});
    input.AddFeed(sensor);
    input.Advance(TICK);
    ExpectReading(input, {0.5F, -0.8F, 0.0F});
    // A reading queued between frames waits for the next one, where the feed's comes later and
    // wins.
    input.QueueAcceleration({-1.0F, 0.0F, 0.0F});
    ExpectReading(input, {0.5F, -0.8F, 0.0F});
    input.Advance(TICK);
    ExpectReading(input, {0.0F, 0.0F, -1.0F});
    // The feed has nothing more: a reading queued now is the next frame's, and then it holds.
    input.QueueAcceleration({-1.0F, 0.0F, 0.0F});
    input.Advance(TICK);
    input.Advance(TICK);
    ExpectReading(input, {-1.0F, 0.0F, 0.0F});
    input.RemoveFeed(sensor);
}

class AccelerometerWarnings : public engine::testing::EngineFixture {};

TEST_F(AccelerometerWarnings, AReadingThatIsNotFiniteIsIgnored) {
    Input input;
    input.QueueAcceleration({0.0F, 0.0F, -1.0F});
    input.QueueAcceleration({NAN, 0.0F, 0.0F});
    input.QueueAcceleration({0.0F, INFINITY, 0.0F});
    input.Advance(TICK);
    ExpectReading(input, {0.0F, 0.0F, -1.0F});
    EXPECT_EQ(WarningCount(), 2U);
}

TEST(KeyTilt, KeysTiltTheDeviceOneFrameAfterTheyGoDown) {
    struct Case {
        std::vector<KeyCode> Held;
        glm::vec3 Reading;
    };
    const float s = std::sqrt(0.5F);
    const std::vector<Case> cases = {
        {{}, {0.0F, -1.0F, 0.0F}},
        {{KeyCode::L}, {s, -s, 0.0F}},  // right edge lowered: gravity leans right
        {{KeyCode::J}, {-s, -s, 0.0F}},
        {{KeyCode::J, KeyCode::L}, {0.0F, -1.0F, 0.0F}},
        {{KeyCode::K, KeyCode::L}, {0.0F, 0.0F, -1.0F}},  // flat wins
    };
    for (const Case& c : cases) {
        Input input;
        KeyTiltFeed tilt;
        input.AddFeed(tilt);
        for (KeyCode key : c.Held) {
            input.QueueKey(key, true);
        }
        input.Advance(TICK);
        ExpectReading(input, {0.0F, -1.0F, 0.0F});  // the feed saw no key yet
        input.Advance(TICK);
        ExpectReading(input, c.Reading);
        input.RemoveFeed(tilt);
    }
}

TEST(KeyTilt, ItsSettingsGiveTheAngleAndTheRestingReading) {
    Input input;
    KeyTiltFeed tilt({30.0F, {0.0F, 0.0F, -1.0F}});
    input.AddFeed(tilt);
    input.Advance(TICK);
    ExpectReading(input, {0.0F, 0.0F, -1.0F});
    input.QueueKey(KeyCode::L, true);
    input.Advance(TICK);
    input.Advance(TICK);
    ExpectReading(input, {0.5F, -std::sqrt(3.0F) / 2.0F, 0.0F});
    input.QueueKey(KeyCode::L, false);
    input.Advance(TICK);
    input.Advance(TICK);
    ExpectReading(input, {0.0F, 0.0F, -1.0F});
    input.RemoveFeed(tilt);
}

}  // namespace
}  // namespace engine::input
