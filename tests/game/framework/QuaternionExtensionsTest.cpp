/*
 * Exercises the smoothed turn from one rotation to another by calling it frame after frame and
 * measuring the angle left. The caller owns both the current rotation and the velocity and feeds
 * them back into each call. One test uses the fixture, because leaving out the time step makes the
 * function read the engine's frame time.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Rotation.h"
#include "game/framework/QuaternionExtensions.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

namespace Quaternions = Utils::QuaternionExtensions;

TEST(QuaternionSmoothDamp, EasesTowardsTheTargetWithoutPassingIt) {
    const glm::quat target = engine::math::AngleAxis(90.0F, {0.0F, 0.0F, 1.0F});
    // glm takes w first, so this is the identity rotation.
    glm::quat current(1.0F, 0.0F, 0.0F, 0.0F);
    // Updated by each call and read by the next; a fresh zero every frame would lose the built-up
    // speed.
    float velocity = 0.0F;
    float previous = engine::math::Angle(current, target);
    // 120 steps of 1/60 second are two seconds, several times the 0.3 smoothing time.
    for (int frame = 0; frame < 120; ++frame) {
        current = Quaternions::SmoothDamp(current, target, velocity, 0.3F,
                                          std::numeric_limits<float>::infinity(), 1.0F / 60.0F);
        const float angle = engine::math::Angle(current, target);
        ASSERT_LE(angle, previous) << "frame " << frame;
        previous = angle;
        // It turns about the same axis all the way: no other component appears.
        ASSERT_NEAR(current.x, 0.0F, 1e-6F);
        ASSERT_NEAR(current.y, 0.0F, 1e-6F);
    }
    EXPECT_LT(previous, 0.5F);
}

TEST(QuaternionSmoothDamp, MaximumSpeedLimitsTheTurnAndEqualRotationsGiveTheTarget) {
    const glm::quat target = engine::math::AngleAxis(90.0F, {0.0F, 1.0F, 0.0F});
    glm::quat current(1.0F, 0.0F, 0.0F, 0.0F);
    float velocity = 0.0F;
    // One second in total, so a limit of 10 degrees a second leaves at least 80 of the 90; the
    // check allows 0.1 for rounding.
    for (int frame = 0; frame < 60; ++frame) {
        current = Quaternions::SmoothDamp(current, target, velocity, 0.1F, 10.0F, 1.0F / 60.0F);
    }
    EXPECT_GE(engine::math::Angle(current, target), 79.9F) << "at most 10 degrees in a second";

    float still = 0.0F;
    // Equal rotations have no turn between them to take an axis from, so the target itself is
    // expected, compared exactly.
    EXPECT_EQ(Quaternions::SmoothDamp(target, target, still, 0.1F,
                                      std::numeric_limits<float>::infinity(), 1.0F / 60.0F),
              target);
}

class QuaternionSmoothDampInAFrame : public FrameworkFixture {};

TEST_F(QuaternionSmoothDampInAFrame, WithoutATimeStepItUsesTheFrameTime) {
    const glm::quat target = engine::math::AngleAxis(60.0F, {1.0F, 0.0F, 0.0F});
    const glm::quat start(1.0F, 0.0F, 0.0F, 0.0F);
    // Runs a frame first, so that the engine has a frame time to read.
    Step();
    float frameVelocity = 0.0F;
    float givenVelocity = 0.0F;
    const glm::quat byFrame = Quaternions::SmoothDamp(start, target, frameVelocity, 0.5F);
    const glm::quat byGiven = Quaternions::SmoothDamp(start, target, givenVelocity, 0.5F,
                                                      std::numeric_limits<float>::infinity(),
                                                      static_cast<float>(FrameSeconds()));
    // Exact equality is fair here, as both calls should do the same arithmetic; the velocities are
    // compared too because they feed the next call.
    EXPECT_EQ(byFrame, byGiven);
    EXPECT_EQ(frameVelocity, givenVelocity);
}

}  // namespace
}  // namespace Pim::Testing
