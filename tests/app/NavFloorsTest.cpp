// The walkable floors of the menu room as the game loads them: the shelf between the machines and
// the workshop's bench, and the bench's floor going along when the workshop glides out.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/ExpectNear.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "tests/app/HeadlessSceneFixture.h"

namespace pim::app {
namespace {

using engine::nav::NavMesh;
using engine::nav::PathStatus;

class MenuRoomFloors : public testing::HeadlessSceneFixture {
protected:
    MenuRoomFloors() : HeadlessSceneFixture("menu") {}
};

TEST_F(MenuRoomFloors, TheShelfIsWalkableBetweenTheMachinesAndTheBenchOnItsOwn) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.2);
    ASSERT_NE(engine::nav::NavWorld::Current(), nullptr);

    // The shelf's top is at 1.295; the machines stand at x -4, 0 and 4.
    for (const float x : {-5.0F, -2.0F, 2.0F}) {
        SCOPED_TRACE(x);
        const auto point = NavMesh::SamplePosition({x, 1.4F, 4}, 0.2F);
        ASSERT_TRUE(point.has_value());
        EXPECT_NEAR(point->y, 1.295F, 0.05F);
    }
    // The machines stand on it: none is walked through or into.
    for (const float x : {-4.0F, 0.0F, 4.0F}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(NavMesh::SamplePosition({x, 1.3F, 4}, 0.2F).has_value());
    }
    EXPECT_EQ(NavMesh::CalculatePath({-3, 1.3F, 4}, {-1, 1.3F, 3.6F}).Status, PathStatus::Complete);
    EXPECT_EQ(NavMesh::CalculatePath({-5, 1.3F, 4}, {-2, 1.3F, 4}).Status, PathStatus::Partial)
        << "the level select machine fills the shelf's depth";

    // The workshop's bench top, a floor of its own.
    const auto bench = NavMesh::SamplePosition({4, 1.8F, 4}, 0.2F);
    ASSERT_TRUE(bench.has_value());
    EXPECT_NEAR(bench->y, 1.745F, 0.05F);
    EXPECT_EQ(NavMesh::CalculatePath({-5, 1.3F, 4}, {4, 1.75F, 4}).Status, PathStatus::Partial);

    // The workshop glides out: its floor goes with it.
    engine::GameObject* workshop = engine::FindByName("Workshop");
    ASSERT_NE(workshop, nullptr);
    workshop->GetTransform().SetPosition({4, 1.9F, 1});
    StepSeconds(0.05);
    const auto moved = NavMesh::SamplePosition({4, 1.8F, 1}, 0.2F);
    ASSERT_TRUE(moved.has_value());
    EXPECT_NEAR(moved->y, 1.745F, 0.05F);
}

}  // namespace
}  // namespace pim::app
