// The world's queries: the nearest hit of a ray, layer masks and triggers, sphere overlaps in
// their fixed order, and colliders moved, switched off or destroyed between queries.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics3d/Physics.h"
#include "tests/engine/physics3d/Physics3DFixture.h"

namespace engine::physics3d {
namespace {

using testing::ExpectNear;
using testing::Physics3DFixture;

class WorldQuery : public Physics3DFixture {};

// Each shape on its own, struck along +z from z = -10 at a height that meets a known face.
TEST_F(WorldQuery, EachShapeIsHitOnItsSurface) {
    struct Row {
        const char* name;
        std::function<Collider&()> make;
        glm::vec3 origin;
        glm::vec3 point;
        glm::vec3 normal;
    };
    const std::vector<Row> rows = {
        {"box",
         []() -> Collider& {
             return Box("Box", {0, 0, 0}, {2, 2, 4});
         },
         {0.5F, 0.5F, -10},
         {0.5F, 0.5F, -2},
         {0, 0, -1}},
        {"sphere",
         []() -> Collider& {
             return Ball("Ball", {0, 0, 0}, 1.5F);
         },
         {0, 0, -10},
         {0, 0, -1.5F},
         {0, 0, -1}},
        {"capsule lying along z: its cap",
         []() -> Collider& {
             auto& capsule = GameObject::Create("Capsule").AddComponent<CapsuleCollider>();
             capsule.SetRadius(0.5F);
             capsule.SetHeight(3.0F);
             capsule.SetDirection(2);
             return capsule;
         },
         {0, 0, -10},
         {0, 0, -1.5F},
         {0, 0, -1}},
        {"box turned 90 degrees about y: its long side faces the ray",
         []() -> Collider& {
             auto& box = Box("Turned", {0, 0, 0}, {4, 1, 1});
             box.GetTransform().SetEulerAngles({0, 90, 0});
             return box;
         },
         {0, 0, -10},
         {0, 0, -2},
         {0, 0, -1}},
        {"box under a scaled parent, with a centre",
         []() -> Collider& {
             GameObject& parent = GameObject::Create("Parent");
             parent.GetTransform().SetLocalScale({2, 2, 2});
             auto& box =
                 GameObject::Create("Scaled", parent.GetTransform()).AddComponent<BoxCollider>();
             box.SetCenter({0, 0, 1});  // centre at world z = 2, half depth 1
             return box;
         },
         {0, 0, -10},
         {0, 0, 1},
         {0, 0, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Collider& collider = row.make();
        const auto hit = World().Raycast(Ray(row.origin, {0, 0, 1}));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Collider.Get(), &collider);
        ExpectNear(hit->Point, row.point);
        ExpectNear(hit->Normal, row.normal);
        EXPECT_NEAR(hit->Distance, glm::distance(row.origin, row.point), 1e-3F);
        DestroyImmediate(collider.GetTransform().Root().GetGameObject());
    }
}

TEST_F(WorldQuery, TheNearestColliderWinsAndTheLengthLimitHolds) {
    Box("Far", {0, 0, 20});
    Ball("Near", {0, 0, 5});
    Box("Behind", {0, 0, -5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    const auto hit = World().Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider->GetGameObject().Name(), "Near");
    EXPECT_NEAR(hit->Distance, 4.5F, 1e-3F);

    EXPECT_FALSE(World().Raycast(ray, 4.4F).has_value()) << "short of the ball";
    EXPECT_TRUE(World().Raycast(ray, 4.6F).has_value());
    EXPECT_FALSE(World().Raycast(Ray({0, 0, 0}, {0, 0, 0})).has_value()) << "no direction";
    // From inside the ball, a ray leaves it without a hit and meets the next one.
    const auto fromInside = World().Raycast(Ray({0, 0, 5}, {0, 0, 1}));
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->Collider->GetGameObject().Name(), "Far");
    const auto fromInsideBox = World().Raycast(Ray({0, 0, 20}, {0, 0, -1}));
    ASSERT_TRUE(fromInsideBox.has_value());
    EXPECT_EQ(fromInsideBox->Collider->GetGameObject().Name(), "Near");
    EXPECT_FALSE(World().Raycast(Ray({0, 3, 0}, {0, 0, 1})).has_value()) << "passes above";
    // A far-away ray keeps its precision: Bullet's end point stops past the colliders.
    const auto distant = World().Raycast(Ray({0, 0, -5000}, {0, 0, 1}));
    ASSERT_TRUE(distant.has_value());
    EXPECT_EQ(distant->Collider->GetGameObject().Name(), "Behind");
    EXPECT_NEAR(distant->Distance, 4994.5F, 1e-2F);
}

TEST_F(WorldQuery, LayerMasksAndTriggersChooseWhatARaySees) {
    BoxCollider& trigger = Box("Trigger", {0, 0, 2});
    trigger.IsTrigger = true;
    BoxCollider& onLayer3 = Box("Layer3", {0, 0, 4});
    onLayer3.GetGameObject().SetLayer(3);
    Box("Default", {0, 0, 6});
    struct Row {
        const char* name;
        std::uint32_t mask;
        TriggerQuery triggers;
        const char* expected;  // "" for no hit
    };
    const std::vector<Row> rows = {
        {"everything", ALL_LAYERS, TriggerQuery::Include, "Trigger"},
        {"triggers passed through", ALL_LAYERS, TriggerQuery::Ignore, "Layer3"},
        {"layer 3 only", 1U << 3, TriggerQuery::Include, "Layer3"},
        {"default layer, no triggers", 1U << 0, TriggerQuery::Ignore, "Default"},
        {"a layer nobody is on", 1U << 7, TriggerQuery::Include, ""},
        {"no layers", 0U, TriggerQuery::Include, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hit =
            Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), UNLIMITED_DISTANCE, row.mask, row.triggers);
        EXPECT_EQ(hit ? hit->Collider->GetGameObject().Name() : "", row.expected);
    }
    // A layer changed a moment ago counts at once.
    onLayer3.GetGameObject().SetLayer(0);
    const auto hit = World().Raycast(Ray({0, 0, 0}, {0, 0, 1}), UNLIMITED_DISTANCE, 1U << 0,
                                     TriggerQuery::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider->GetGameObject().Name(), "Layer3");
}

// A frame-by-frame story: the target moves, its parent moves, it is switched off and on, its
// object deactivated, then destroyed; every query in between sees the scene as it is then, with
// no physics step run.
TEST_F(WorldQuery, QueriesSeeTheSceneAsItIsAtTheCall) {
    GameObject& rig = GameObject::Create("Rig");
    auto& target = GameObject::Create("Target", rig.GetTransform()).AddComponent<SphereCollider>();
    Step();
    const auto seen = [&](const glm::vec3& origin) {
        const auto hit = World().Raycast(Ray(origin, {0, 0, 1}));
        return hit.has_value() && hit->Collider.Get() == &target;
    };
    EXPECT_TRUE(seen({0, 0, -5}));

    target.GetTransform().SetLocalPosition({3, 0, 0});
    EXPECT_FALSE(seen({0, 0, -5})) << "moved away in this frame";
    EXPECT_TRUE(seen({3, 0, -5}));

    rig.GetTransform().SetPosition({0, 10, 0});  // the parent carries it
    EXPECT_TRUE(seen({3, 10, -5}));
    rig.GetTransform().SetLocalScale({4, 4, 4});  // and grows it: the child is now at x 12
    EXPECT_TRUE(seen({12, 11.5F, -5})) << "radius 0.5 scaled to 2";

    target.SetEnabled(false);
    EXPECT_FALSE(seen({12, 10, -5}));
    EXPECT_EQ(World().ColliderCount(), 0U);
    target.SetEnabled(true);
    EXPECT_TRUE(seen({12, 10, -5}));
    rig.SetActive(false);
    EXPECT_FALSE(seen({12, 10, -5}));
    rig.SetActive(true);
    EXPECT_TRUE(seen({12, 10, -5}));

    // Handed to another parent, it follows that one and no longer the first.
    GameObject& cart = GameObject::Create("Cart");
    target.GetTransform().SetParent(&cart.GetTransform(), ParentMode::KeepWorld);
    EXPECT_TRUE(seen({12, 11.5F, -5})) << "kept where it was, size and all";
    cart.GetTransform().SetPosition({0, -20, 0});
    EXPECT_TRUE(seen({12, -8.5F, -5}));
    rig.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(seen({12, -8.5F, -5})) << "the old parent no longer carries it";
    target.GetTransform().SetParent(&rig.GetTransform(), ParentMode::KeepWorld);
    rig.GetTransform().SetPosition({0, 10, 0});
    EXPECT_TRUE(seen({12, 1.5F, -5})) << "back under the first, which carries it again";
    target.GetTransform().SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(seen({12, 10, -5}));

    Destroy(rig);
    EXPECT_TRUE(seen({12, 10, -5})) << "a deferred destroy waits for the end of the frame";
    Step();
    EXPECT_FALSE(seen({12, 10, -5}));
    EXPECT_EQ(World().ColliderCount(), 0U);
}

TEST_F(WorldQuery, OverlapSphereListsEachToucherOnceInTheOrderTheyJoined) {
    Box("A", {3, 0, 0});      // its face at x = 2.5
    Ball("B", {0, 1.2F, 0});  // overlaps
    BoxCollider& c = Box("C", {-1, 0, 0});
    c.IsTrigger = true;
    Box("Far", {10, 0, 0});
    Ball("Touching", {0, -3.0F, 0}, 0.5F);  // its surface at y = -2.5

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5F)), "A B C Touching");
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.4F)), "B C");
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2.5F, ALL_LAYERS, TriggerQuery::Ignore)),
              "A B Touching");
    c.GetGameObject().SetLayer(5);
    EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2.5F, 1U << 5)), "C");

    // Re-enabling moves a collider to the end of the order; a point inside a box finds it.
    c.SetEnabled(false);
    c.SetEnabled(true);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5F)), "A B Touching C");
    EXPECT_EQ(Names(Physics::OverlapSphere({-1, 0.1F, 0}, 0.0F)), "C");
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, -1.0F)), "");
}

// A pointer that is not there reads as NaN, and a ray built from it must find nothing rather than
// reach Bullet's tree with NaN bounds.
TEST_F(WorldQuery, QueriesThatAreNotFiniteFindNothing) {
    SphereCollider& ball = Ball("Ball", {0, 0, 0}, 1.0F);
    Box("Box", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        Ray ray;
    };
    const std::vector<Row> rows = {
        {"origin NaN", Ray({nan, nan, nan}, {0, 0, 1})},
        {"direction NaN", Ray({0, 0, -5}, {nan, 0, 1})},
        {"origin infinitely far", Ray({0, 0, -inf}, {0, 0, 1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(World().Raycast(row.ray).has_value());
        EXPECT_FALSE(ball.Raycast(row.ray).has_value());
    }
    EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1.0F).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, inf).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0F)), "Ball")
        << "and the world still works";
}

TEST_F(WorldQuery, WithoutAWorldOnlyTheCollidersOwnQueriesAnswer) {
    SphereCollider& early = Ball("Early", {0, 0, 0});
    const Ray ray({0, 0, -5}, {0, 0, 1});
    RemakeWorld(false);
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(early.World(), nullptr);
    EXPECT_FALSE(Physics::Raycast(ray).has_value());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0F).empty());
    EXPECT_TRUE(early.Raycast(ray).has_value());
    Ball("WhileNone", {0, 0, 3});

    RemakeWorld(true);  // takes in both colliders enabled before it
    EXPECT_EQ(World().ColliderCount(), 2U);
    EXPECT_EQ(early.World(), &World());
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 5.0F)), "Early WhileNone");

    {
        // A second world made beside it takes the colliders over while it lives.
        PhysicsWorld second(GetEngine());
        EXPECT_EQ(PhysicsWorld::Current(), &second);
        EXPECT_EQ(second.ColliderCount(), 2U);
        EXPECT_EQ(World().ColliderCount(), 0U);
        EXPECT_EQ(early.World(), &second);
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 5.0F)), "Early WhileNone");
    }
    EXPECT_EQ(early.World(), nullptr);
    EXPECT_TRUE(early.Raycast(ray).has_value()) << "still answers on its own";
}

}  // namespace
}  // namespace engine::physics3d
