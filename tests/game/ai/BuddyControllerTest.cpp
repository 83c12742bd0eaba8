// Companion bodies floating around a target, as stories of physics steps: arriving picks a new
// spot, falling behind starts a hard catch-up that lasts down to the hysteresis, the speed is
// capped by the distance left, and a buddy destroyed meanwhile drops out of the list.

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics2d/Body2D.h"
#include "game/ai/BuddyController.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim {
namespace {

using Buddies = AI::testing::AIFixture;

// A buddy whose spot is the target's own position (PreferredDistance 0), so distances are exact.
std::string Buddy(const std::string& name, const std::string& position,
                  const std::string& fields = R"("PreferredDistance": 0)") {
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + position + R"(},
      "components": [{"type": "engine.physics2d.Body2D", "GravityScale": 0, "Mass": 1},
                     {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.05, "IsTrigger": true},
                     {"type": "Pim.BuddyController", "Target": {"ref": "Tumbo"}, )" +
           fields + "}]}";
}

const std::string TUMBO = R"({"name": "Tumbo", "transform": {"position": [0, 0, 0]}})";

TEST_F(Buddies, FallingBehindCatchesUpHardUntilCloserThanTheHysteresis) {
    Load(TUMBO + "," + Buddy("Pip", "[0, 0]"));
    auto& buddy = Get<BuddyController>("Pip");
    auto& body = Get<engine::physics2d::Body2D>("Pip");
    struct Row {
        std::string name;
        float distance;
        bool catchingUp;
    };
    // Each row teleports the buddy and runs one step; the catch-up flag carries over.
    const std::vector<Row> rows = {
        {"3 m away and near before: gentle", 3.0F, false},
        {"5 m away: catches up", 5.0F, true},
        {"back to 3 m while catching up: goes on", 3.0F, true},
        {"1.6 m: still on", 1.6F, true},
        {"1 m: gentle again", 1.0F, false},
        {"3 m again: gentle", 3.0F, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        body.SetPosition({row.distance, 0.0F});
        body.SetVelocity({-1.0F, 0.0F});
        Step(1);
        EXPECT_EQ(buddy.IsCatchingUp(), row.catchingUp);
        if (row.catchingUp) {
            // Damped to 0.9 of its speed, then 10 N on 1 kg for a 0.02 s step.
            EXPECT_NEAR(body.Velocity().x, -0.9F - 0.2F, 0.01F);
        } else {
            EXPECT_NEAR(body.Velocity().x, -1.0F - 0.02F, 0.01F);
        }
    }
}

TEST_F(Buddies, SpeedIsCappedByTheDistanceLeft) {
    Load(TUMBO + "," + Buddy("Pip", "[0, 0]"));
    auto& body = Get<engine::physics2d::Body2D>("Pip");
    body.SetPosition({0.5F, 0.0F});
    body.SetVelocity({0.0F, 10.0F});
    Step(1);
    // 0.5 m x 3 = 1.5 m/s, then the gentle pull of one step.
    EXPECT_NEAR(glm::length(body.Velocity()), 1.5F, 0.03F);
}

TEST_F(Buddies, ABuddyAtItsSpotPicksANewOneInTheSameStep) {
    Load(TUMBO + "," + Buddy("Pip", "[0, 0]", R"("PreferredDistance": 1, "CircleVsOvalY": 1)"));
    auto& buddy = Get<BuddyController>("Pip");
    const glm::vec3 first = buddy.CurrentTargetOffset();
    EXPECT_NEAR(glm::length(glm::vec2(first)), 1.0F, 1e-4F) << "on the circle";
    EXPECT_NEAR(glm::distance(Get<engine::physics2d::Body2D>("Pip").Position(), glm::vec2(first)),
                0.0F, 1e-4F)
        << "placed on its spot when enabled";
    Step(1);
    EXPECT_NE(buddy.CurrentTargetOffset(), first);
}

TEST_F(Buddies, NearbyBuddiesArePushedApartAndADestroyedOneDropsOut) {
    const std::string strong = R"("PreferredDistance": 0, "FlockPush": 10)";
    Load(TUMBO + "," + Buddy("Pip", "[0, 0]", strong) + "," + Buddy("Pop", "[0.1, 0]", strong));
    auto& pop = Get<engine::physics2d::Body2D>("Pop");
    // Both are placed on their spot, the target itself; put them 0.1 m apart.
    Get<engine::physics2d::Body2D>("Pip").SetPosition({0.0F, 0.0F});
    pop.SetPosition({0.1F, 0.0F});
    EXPECT_EQ(BuddyController::Buddies().size(), 2U);
    Step(1);
    // ((0.25 - 0.1) x 10 / 0.25) squared is 36 N on 1 kg for 0.02 s, against Pop's 1 N pull.
    EXPECT_NEAR(pop.Velocity().x, 0.72F - 0.02F, 0.02F);
    engine::DestroyImmediate(Object("Pip"));
    Step(3);
    EXPECT_EQ(BuddyController::Buddies().size(), 1U);
}

}  // namespace
}  // namespace Pim
