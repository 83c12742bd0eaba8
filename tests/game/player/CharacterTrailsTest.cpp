// Speed trails as a story of physics steps: a fast robot grows a trail, leaves it behind when it
// slows (gone a second later), and waits out the cool-down before the next one.

#include <memory>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics2d/Body2D.h"
#include "game/player/CharacterTrails.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

class Trails : public testing::PlayerFixture {
protected:
    Trails() { content->Catalogue().AddTemplate("Streak", R"({"name": "Streak"})"); }

    const engine::testing::TempFolder folder{"pim-trails"};
    std::unique_ptr<engine::Content> content =
        std::make_unique<engine::Content>(engine::ContentSettings{folder.Path()});
};

TEST_F(Trails, AFastRobotLeavesATrailThatGoesAndWaitsBeforeTheNext) {
    Load(R"({"name": "Robot", "components": [
        {"type": "engine.physics2d.Body2D", "GravityScale": 0, "LinearDrag": 0},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5}],
      "children": [{"name": "Back", "transform": {"position": [-0.5, 0]}, "components": [
        {"type": "Pim.CharacterTrails", "TrailsPrefab": "Streak", "Lifetime": 1,
         "WaitBetweenTrails": 1, "VelocityThreshold": 1}]}]})");
    auto& body = Get<engine::physics2d::Body2D>("Robot");
    auto& trails = Get<CharacterTrails>("Back");
    Step(5);
    EXPECT_EQ(trails.CurrentTrail(), nullptr);
    body.SetVelocity({2.0F, 0.0F});
    Step(2);
    EXPECT_EQ(trails.CurrentTrail(), nullptr) << "a slow first step started a cool-down";
    Step(50);
    ASSERT_NE(trails.CurrentTrail(), nullptr);
    EXPECT_EQ(trails.CurrentTrail()->GetTransform().Parent(), &Object("Back").GetTransform());
    Step(20);
    body.SetVelocity({0.5F, 0.0F});
    Step(2);
    EXPECT_EQ(trails.CurrentTrail(), nullptr);
    const engine::Ref<engine::GameObject> left = engine::FindByName("Streak");
    ASSERT_NE(left.Get(), nullptr);
    EXPECT_EQ(left->GetTransform().Parent(), nullptr) << "left behind where it was";
    // Fast again at once: the cool-down holds the next trail back for a second.
    body.SetVelocity({2.0F, 0.0F});
    Step(40);
    EXPECT_EQ(trails.CurrentTrail(), nullptr);
    Step(20);
    EXPECT_NE(trails.CurrentTrail(), nullptr);
    EXPECT_EQ(left.Get(), nullptr) << "the first trail is gone after its second";
}

}  // namespace
}  // namespace Pim
