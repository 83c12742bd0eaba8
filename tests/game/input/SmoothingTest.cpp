/*
 * Drives the smoothing of a player input from a raw vector set by hand, then reads back the raw
 * input after the dead zone and the smoothed vector. The expected values rest on a rate of 3 per
 * second, which is 0.06 for one 0.02 s step. All tests but the last call the smoothing directly;
 * the last leaves that to the engine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "game/input/PlayerInput.h"

namespace Pim::Inputs {
namespace {

constexpr float STEP = 0.02F;

// A device whose raw vector the test sets.
class SetDevice : public PlayerInput {
public:
    glm::vec2 Raw{0.0F, 0.0F};
    glm::vec2 GetRaw() override { return Raw; }
    using PlayerInput::Smooth;
};

class Smoothing : public engine::testing::EngineFixture {
protected:
    SetDevice& device = engine::GameObject::Create("Robot").AddComponent<SetDevice>();

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Called directly, with no engine frame in between, so the number of steps is exact.
            device.Smooth(STEP);
        }
    }
};

TEST_F(Smoothing, DeadZoneLetsAValueEqualToDeadPass) {
    struct Row {
        const char* name;
        glm::vec2 raw;
        glm::vec2 expected;
    };
    const std::vector<Row> rows = {
        {"equal to dead passes", {0.01F, -0.01F}, {0.01F, -0.01F}},
        {"just below becomes 0", {0.0099F, -0.0099F}, {0.0F, 0.0F}},
        {"per axis", {0.5F, 0.005F}, {0.5F, 0.0F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        device.Raw = row.raw;
        Steps(1);
        // RawInput shows the dead zone without the ramp: 0.5 arrives whole after a single step, so
        // what an earlier row left behind does not matter.
        EXPECT_EQ(device.RawInput(), row.expected);
    }
}

TEST_F(Smoothing, FullPushTakesOneOverGravitySecondsAndReleaseDropsAtOnce) {
    device.Raw = {1.0F, 0.0F};
    // 16 steps of 0.06 give 0.96. The 17th would reach 1.02 and stops at the target, 1.
    Steps(16);  // 0.32 s of the 1/3 s a full push takes
    EXPECT_NEAR(device.GetSmoothed().x, 0.96F, 1e-5F);
    Steps(1);
    EXPECT_FLOAT_EQ(device.GetSmoothed().x, 1.0F);

    device.Raw = {0.0F, 0.0F};
    Steps(1);
    EXPECT_EQ(device.GetSmoothed(), glm::vec2(0.0F, 0.0F));
}

TEST_F(Smoothing, ReversalDropsToZeroThenRampsTheOtherWay) {
    device.Raw = {1.0F, 0.0F};
    // More than the 17 steps a full push needs, so the reversal starts from exactly 1.
    Steps(20);
    device.Raw = {-1.0F, 0.0F};
    std::vector<float> story;
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        story.push_back(device.GetSmoothed().x);
    }
    ASSERT_EQ(story.size(), 3U);
    EXPECT_EQ(story[0], 0.0F);
    EXPECT_NEAR(story[1], -0.06F, 1e-6F);
    EXPECT_NEAR(story[2], -0.12F, 1e-6F);
}

TEST_F(Smoothing, ChangeIsLimitedAsAVectorLength) {
    device.Raw = {1.0F, 1.0F};
    Steps(1);
    // The step of 0.06 is shared by both axes, about 0.042 each; a limit per axis would give 0.06
    // on both.
    EXPECT_NEAR(device.GetSmoothed().x, 0.06F / std::sqrt(2.0F), 1e-6F);
    EXPECT_NEAR(device.GetSmoothed().y, 0.06F / std::sqrt(2.0F), 1e-6F);
}

TEST_F(Smoothing, DisabledReadsZeroWhileSmoothingRunsUnderneath) {
    device.Raw = {0.0F, -1.0F};
    device.InputEnabled = false;
    Steps(5);
    EXPECT_EQ(device.GetSmoothed(), glm::vec2(0.0F, 0.0F));
    device.InputEnabled = true;
    // Five steps of 0.06 were taken while the reading was 0, so enabling shows -0.3 at once
    // instead of starting a new ramp.
    EXPECT_NEAR(device.GetSmoothed().y, -0.3F, 1e-5F);
}

TEST_F(Smoothing, TheEngineRunsItOncePerPhysicsStep) {
    device.Raw = {1.0F, 0.0F};
    // Longer than the third of a second a full push takes, so the value has settled at 1.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(device.GetSmoothed().x, 1.0F);
    EXPECT_EQ(device.RawInput(), glm::vec2(1.0F, 0.0F));
}

}  // namespace
}  // namespace Pim::Inputs
