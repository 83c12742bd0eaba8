/*
 * Steps the SmoothDamp spring through simulated frames and checks where it ends, how fast it moves
 * and that it stays on the near side of its target. The caller owns the velocity: each call reads
 * it and writes it back, so a test keeps one velocity variable per spring for the whole loop. The
 * scalar form is pinned first by one exact step, and the vector form is then compared with it
 * frame by frame. The angle form is checked for turning direction and for its unwrapped end value.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/math/SmoothDamp.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace engine::math {
namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// One step worked by hand from the spring's update: omega = 2, x = 0.2,
// decay = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.818947, change = -10, temp = -2,
// velocity = 4 * decay, value = 10 - 12 * decay.
TEST(SmoothDamp, OneStepMatchesTheSpringUpdate) {
    // Starts at rest, with a smooth time of 1 and a step of 0.1, the inputs behind the hand
    // calculation above.
    float velocity = 0.0f;
    const float value = SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(value, 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);
}

// Runs four seconds per row, long against the smooth time of 0.3. The start speed of 500 would
// cover 8.3 of the 10 units in a single undamped frame, so that row tests the stop at the target.
TEST(SmoothDamp, EasesInAndSettlesWithoutPassingTheTarget) {
    struct Row {
        const char* name;
        float start;
        float target;
        float startVelocity;
    };
    const Row rows[] = {
        {"from rest upwards", 0.0f, 10.0f, 0.0f},
        {"from rest downwards", 10.0f, -4.0f, 0.0f},
        {"thrown hard at the target", 0.0f, 10.0f, 500.0f},
        {"thrown away from the target", 0.0f, 10.0f, -50.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float value = row.start;
        float velocity = row.startVelocity;
        // Folds both directions into one check. Going from 10 to -4 the sign is -1, so a value of
        // -5 gives (-5 + 4) * -1 = 1 and fails as passed.
        const float direction = row.target > row.start ? 1.0f : -1.0f;
        for (int frame = 0; frame < 240; ++frame) {
            value = SmoothDamp(value, row.target, velocity, 0.3f, FRAME_SECONDS);
            ASSERT_LE((value - row.target) * direction, 0.0f)
                << "passed the target at frame " << frame;
        }
        EXPECT_NEAR(value, row.target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

// Chasing a far target, the spring settles at a speed just under the cap (the per-frame decay
// makes it settle a little low, by under 2 % at this step) and never goes faster.
TEST(SmoothDamp, MaxSpeedCapsTheChaseOfAFarTarget) {
    // Five seconds at a speed of 2 cover at most 10 of the 100 units, so the target stays far away
    // and the cap governs the whole run.
    constexpr float maxSpeed = 2.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    float fastest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        const float previous = value;
        value = SmoothDamp(value, 100.0f, velocity, 0.5f, FRAME_SECONDS, maxSpeed);
        // Speed is measured from the positions, so the cap is checked on the actual movement as
        // well as on the velocity handed back.
        fastest = std::max(fastest, (value - previous) / FRAME_SECONDS);
    }
    EXPECT_LE(fastest, maxSpeed);
    EXPECT_LE(velocity, maxSpeed);
    EXPECT_GE(velocity, maxSpeed * 0.98f);
}

// A velocity worked out as distance over time would divide by zero here. The scalar case already
// sits on its target but still carries speed; the vector case is away from its target. Both must
// come back bit for bit.
TEST(SmoothDamp, ZeroTimeStepChangesNothing) {
    float velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 1.0f, velocity, 0.5f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    glm::vec3 vectorVelocity(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(4.0f), glm::vec3(0.0f), vectorVelocity, 0.5f, 0.0f),
              glm::vec3(4.0f));
    EXPECT_EQ(vectorVelocity, glm::vec3(1.0f, 2.0f, 3.0f));
}

// Along any one direction the vector spring must move exactly like the scalar one, with and
// without a speed cap; off that line it must stay on the straight path to the target.
TEST(SmoothDamp, VectorsFollowTheScalarSpringAlongTheirPath) {
    for (const float maxSpeed : {UNLIMITED_SPEED, 3.0f}) {
        SCOPED_TRACE(maxSpeed);
        // Unit length matters: it puts the target exactly 6 units away, so the scalar spring
        // running from 0 to 6 measures distance along the same path.
        const glm::vec3 direction = glm::normalize(glm::vec3(1.0f, -2.0f, 2.0f));
        const glm::vec3 start(1.0f, 1.0f, 1.0f);
        const glm::vec3 target = start + direction * 6.0f;
        float scalar = 0.0f;
        float scalarVelocity = 0.0f;
        glm::vec3 vector = start;
        glm::vec3 vectorVelocity(0.0f);
        // The 2D spring moves along y alone, so x shows any sideways drift.
        glm::vec2 flat(0.0f);
        glm::vec2 flatVelocity(0.0f);
        for (int frame = 0; frame < 120; ++frame) {
            scalar = SmoothDamp(scalar, 6.0f, scalarVelocity, 0.4f, FRAME_SECONDS, maxSpeed);
            vector = SmoothDamp(vector, target, vectorVelocity, 0.4f, FRAME_SECONDS, maxSpeed);
            flat = SmoothDamp(flat, glm::vec2(0.0f, 6.0f), flatVelocity, 0.4f, FRAME_SECONDS,
                              maxSpeed);
            ASSERT_VEC_NEAR(vector, start + direction * scalar, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(flat.x, 0.0f, 1e-6f);
            EXPECT_NEAR(flat.y, scalar, 1e-4f);
        }
    }
}

// The angle is not wrapped back into one turn: 350 towards 10 ends at 370, and 10 towards 350 ends
// at -10. A target of 725 is two full turns plus 5, so from 0 it ends at 5.
TEST(SmoothDampAngle, TurnsTheShortWayRound) {
    struct Row {
        const char* name;
        float start;
        float target;
        float expectedEnd;
    };
    const Row rows[] = {
        {"up through 360", 350.0f, 10.0f, 370.0f},
        {"down through 0", 10.0f, 350.0f, -10.0f},
        {"plain", 30.0f, 90.0f, 90.0f},
        {"target given several turns away", 0.0f, 725.0f, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float angle = row.start;
        float velocity = 0.0f;
        const float direction = row.expectedEnd > row.start ? 1.0f : -1.0f;
        for (int frame = 0; frame < 240; ++frame) {
            const float previous = angle;
            angle = SmoothDampAngle(angle, row.target, velocity, 0.2f, FRAME_SECONDS);
            // Checks the sign of every step, because a turn the long way could still end at an
            // equivalent angle.
            ASSERT_GE((angle - previous) * direction, 0.0f) << "turned the long way at " << frame;
        }
        EXPECT_NEAR(angle, row.expectedEnd, 1e-2f);
    }
}

}  // namespace
}  // namespace engine::math
