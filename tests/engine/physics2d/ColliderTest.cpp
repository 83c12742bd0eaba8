// Colliders: the five shapes from scene text, the transform's scale and a child's place in its
// body's shape, sensors, 32-bit layer masks through the world's own filter, and the queries.
#include <algorithm>
#include <string>

#include "tests/engine/physics2d/PhysicsFixture.h"

namespace engine::physics2d::testing {
namespace {

// Gives the tests below two helpers that turn collider pointers from a query into object names, so
// that an expected result can be written as a plain list. Names keeps the query's order, and
// Sorted is put around it where the order is not part of what is being tested.
class ColliderTest : public PhysicsFixture {
protected:
    // Names of the colliders' objects, in the order given.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        // Each pointer is dereferenced, so the list must hold no null entries.
        for (const Collider2D* collider : colliders) {
            names.push_back(collider->GetGameObject().Name());
        }
        return names;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ColliderTest, EachShapeComesToRestWithItsLowestPointOnTheFloor) {
    struct Case {
        const char* Name;
        const char* Collider;
        float RestingY;  // of the object's origin
    };
    // RestingY is the distance from the origin down to the shape's lowest point, since the floor's
    // top is at y = 0. The 2 m high box gives 1, the wedge's lowest corners at -0.25 give 0.25,
    // and the offset box has its centre 1 m below the origin plus half a metre of its own, which
    // gives 1.5.
    const Case cases[] = {
        {"Box", R"("type": "engine.physics2d.BoxCollider2D", "Size": [1, 2])", 1.0F},
        {"Circle", R"("type": "engine.physics2d.CircleCollider2D", "Radius": 0.75)", 0.75F},
        {"Capsule", R"("type": "engine.physics2d.CapsuleCollider2D", "Size": [0.5, 2])", 1.0F},
        {"Lying", R"("type": "engine.physics2d.CapsuleCollider2D", "Size": [3, 1],
                     "Direction": "Horizontal")",
         0.5F},
        // A wide, flat triangle and a concave L, whose outline is cut into pieces.
        {"Wedge", R"("type": "engine.physics2d.PolygonCollider2D",
                     "Points": [[-1, -0.25], [1, -0.25], [0, 0.5]])",
         0.25F},
        {"Ell", R"("type": "engine.physics2d.PolygonCollider2D",
                   "Points": [[0, 0], [2, 0], [2, 0.5], [0.5, 0.5], [0.5, 2], [0, 2]])",
         0.0F},
        {"Offset", R"("type": "engine.physics2d.BoxCollider2D", "Size": [1, 1],
                      "Offset": [0, -1])",
         1.5F},
    };
    std::string scene = FLOOR;
    // The objects stand 4 m apart, from -15 to 9, so that they do not touch. The widest, the 3 m
    // capsule at x = -3, reaches only from -4.5 to -1.5.
    float x = -15.0F;
    for (const Case& c : cases) {
        // Each object is appended to the floor's text with a leading comma, and the braces around
        // the collider are added here, which is why the table holds only its fields. Rotation is
        // frozen so that no shape tips over, since RestingY holds only for the upright pose.
        scene += R"(, {"name": ")" + std::string(c.Name) + R"(", "transform": {"position": [)" +
                 std::to_string(x) + R"(, 4]}, "components": [{"type": "engine.physics2d.Body2D",
                 "FreezeRotation": true}, {)" +
                 c.Collider + "}]}";
        x += 4.0F;
    }
    Load(scene);
    Step(150);
    for (const Case& c : cases) {
        // Box2D keeps polygons a skin apart and lets them sink a slop in: within 2 cm.
        EXPECT_NEAR(Get<Body2D>(c.Name).Position().y, c.RestingY, 0.02F) << c.Name;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(ColliderTest, AnEdgeChainIsGroundABallRollsDownAndAcross) {
    // At x = -8 the slope is at y = 4, so the ball starts a little above it. The slope has no body
    // and therefore stays put.
    Load(R"({"name": "Slope", "components": [{"type": "engine.physics2d.EdgeCollider2D",
             "Points": [[-10, 5], [0, 0], [10, 0]]}]},
            {"name": "Ball", "transform": {"position": [-8, 5]},
             "components": [{"type": "engine.physics2d.Body2D"},
                            {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5}]})");
    Step(200);
    const Body2D& ball = Get<Body2D>("Ball");
    EXPECT_GT(ball.Position().x, 0.0F);
    // On the flat stretch at y = 0 the centre is one radius up. Together with the speed checked
    // next, this shows that the ball passed the joint at the origin without sticking there.
    EXPECT_NEAR(ball.Position().y, 0.5F, 0.02F);
    EXPECT_GT(ball.Velocity().x, 1.0F);
}

TEST_F(ColliderTest, TheTransformsScaleAndAChildsPlaceShapeTheBody) {
    // A body with a scaled box, and a child foot placed below it: the foot lands on the floor.
    // The scale reaches the foot too, whose circle takes the larger axis: a radius of 1.
    Load(FLOOR + R"(, {"name": "Robot", "transform": {"position": [0, 5], "scale": [2, 1]},
        "components": [{"type": "engine.physics2d.Body2D", "FreezeRotation": true},
                       {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]}],
        "children": [{"name": "Foot", "transform": {"position": [0, -1.5]},
                      "components": [{"type": "engine.physics2d.CircleCollider2D",
                                      "Radius": 0.5}]}]})");
    // The foot has no body of its own, so its collider belongs to the parent's. Both colliders
    // move as one rigid shape.
    EXPECT_EQ(Get<CircleCollider2D>("Robot/Foot").AttachedBody(), &Get<Body2D>("Robot"));
    EXPECT_EQ(Get<BoxCollider2D>("Robot").AttachedBody(), &Get<Body2D>("Robot"));
    Step(150);
    // The foot's centre is 1.5 m below the origin, as the vertical scale is 1, and its radius is
    // 0.5 * 2 = 1, so the origin rests at 2.5. With the smaller axis the radius would stay 0.5 and
    // the result would be 2. The box reaches down only 0.5 m and never meets the floor.
    EXPECT_NEAR(Get<Body2D>("Robot").Position().y, 2.5F, 0.02F);
    // The box is 2 m wide: the overlap at its right edge hits it, beyond does not.
    EXPECT_EQ(World().OverlapPoint({0.95F, 2.5F}), &Get<BoxCollider2D>("Robot"));
    // The foot's circle ends at y = 2, so at this height it cannot answer in place of the box.
    EXPECT_EQ(World().OverlapPoint({1.05F, 2.5F}), nullptr);
}

TEST_F(ColliderTest, AColliderWithoutABodyIsStaticAndFollowsItsTransformWhenMoved) {
    Load(FLOOR);
    // The move comes after the collider was made, so its shape has to follow. The box below starts
    // at 0.5, exactly where it would rest on the floor's old place; a shape left behind would hold
    // it there.
    Object("Floor").GetTransform().SetPosition({0.0F, -3.5F, 0.0F});
    Load(R"({"name": "Box", "transform": {"position": [0, 0.5]},
             "components": [{"type": "engine.physics2d.Body2D"},
                            {"type": "engine.physics2d.BoxCollider2D"}]})");
    Step(100);
    // The moved floor's top is at -3, and half of the 1 m box comes on top of that.
    EXPECT_NEAR(Get<Body2D>("Box").Position().y, -2.5F, 0.02F);
    EXPECT_EQ(Get<BoxCollider2D>("Floor").AttachedBody(), nullptr);
}

TEST_F(ColliderTest, GroundUnderAMovedParentAndABodyUnderAMovedParentFollowThem) {
    // A ledge is a child of a platform object without a body; a crate with a body is a child
    // of a carrier object. Moving the parents moves both in the world at the next step.
    Load(R"({"name": "Platform", "children": [{"name": "Ledge", "components": [
               {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]}]}]},
            {"name": "Carrier", "children": [{"name": "Crate", "transform": {"position": [10, 0]},
               "components": [{"type": "engine.physics2d.Body2D", "GravityScale": 0},
                              {"type": "engine.physics2d.BoxCollider2D"}]}]})");
    // This step, with the check after it, fixes the ledge at its first place, so that the later
    // checks show a real move.
    Step();
    EXPECT_EQ(World().OverlapPoint({0.0F, 0.0F}), &Get<BoxCollider2D>("Platform/Ledge"));
    Object("Platform").GetTransform().SetPosition({0.0F, 5.0F, 0.0F});
    Object("Carrier").GetTransform().SetPosition({0.0F, -5.0F, 0.0F});
    Step();
    // The old place must be empty: the shape has moved and was not added a second time.
    EXPECT_EQ(World().OverlapPoint({0.0F, 0.0F}), nullptr);
    EXPECT_EQ(World().OverlapPoint({0.0F, 5.0F}), &Get<BoxCollider2D>("Platform/Ledge"));
    // The crate has no gravity, so its change in height comes from the carrier alone. A single
    // step of falling would already shift it by about 9.81 * 0.02 * 0.02 = 0.004 m, far beyond
    // this tolerance.
    EXPECT_NEAR(Get<Body2D>("Carrier/Crate").Position().y, -5.0F, 1e-5F);
    EXPECT_EQ(World().OverlapPoint({10.0F, -5.0F}), &Get<BoxCollider2D>("Carrier/Crate"));
}

TEST_F(ColliderTest, ASensorLetsBodiesThroughAndABodyAddedLaterTakesOverItsColliders) {
    Load(FLOOR + R"(, {"name": "Zone", "transform": {"position": [0, 3]},
        "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [4, 1],
                        "IsTrigger": true}]},
        {"name": "Box", "transform": {"position": [0, 6]},
         "components": [{"type": "engine.physics2d.BoxCollider2D"}]})");
    // The box has no body yet: static, it hangs in the air.
    Step(10);
    // An exact comparison is right here, because without a body nothing moves the box.
    EXPECT_EQ(Object("Box").GetTransform().Position().y, 6.0F);
    Object("Box").AddComponent<Body2D>();
    // Checked before any step: adding the body takes over the existing collider at once.
    EXPECT_EQ(Get<BoxCollider2D>("Box").AttachedBody(), &Get<Body2D>("Box"));
    Step(150);
    // The zone's top is at 3.5, so a solid zone would have stopped the box at y = 4.
    EXPECT_NEAR(Get<Body2D>("Box").Position().y, 0.5F, 0.02F);
    EXPECT_TRUE(Get<BoxCollider2D>("Zone").IsTrigger());
}

// Two bodies, on layers 3 and 31 (31 is beyond Box2D's own 16 filter bits), fall on floors that
// let them through or not.
TEST_F(ColliderTest, LayerMasksOfThirtyTwoBitsDecideWhatTouches) {
    struct Case {
        const char* What;
        std::uint32_t BoxMask;
        std::uint32_t FloorMask;
        bool MatrixAllows;
        bool Lands;
    };
    const std::uint32_t all = ALL_LAYERS;
    const std::uint32_t bit3 = 1U << 3U;
    const std::uint32_t bit31 = 1U << 31U;
    // The box is on layer 3 and the floor on 31. They touch only if each mask contains the other's
    // layer and the matrix allows the pair; one refusal is enough. In the layer 15 row the box
    // must fall through: a filter that folded 31 into 16 bits would turn it into 15 and let it
    // land.
    const Case cases[] = {
        {"both allow all", all, all, true, true},
        {"each names exactly the other", bit31, bit3, true, true},
        {"the box leaves out layer 31", all & ~bit31, all, true, false},
        {"the floor leaves out layer 3", all, all & ~bit3, true, false},
        {"the box names only layer 15", 1U << 15U, all, true, false},
        {"the matrix keeps 3 and 31 apart", all, all, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Set on each pass and before the objects are loaded, so the row's own matrix entry is in
        // force when the two first meet.
        World().SetLayerCollision(3, 31, c.MatrixAllows);
        // The masks are written as unsigned decimals. Layer 31 alone is 2147483648, which is
        // beyond a signed 32-bit number, so reading the scene must keep all 32 bits.
        Load(R"({"name": "Floor", "layer": 31, "transform": {"position": [0, -0.5]},
                 "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1],
                                 "CollisionLayers": )" +
             std::to_string(c.FloorMask) + R"(}]},
                {"name": "Box", "layer": 3, "transform": {"position": [0, 2]},
                 "components": [{"type": "engine.physics2d.Body2D"},
                                {"type": "engine.physics2d.BoxCollider2D",
                                 "CollisionLayers": )" +
             std::to_string(c.BoxMask) + "}]}");
        Step(100);
        // A box that lands rests near 0.5, while one that is let through has fallen many metres
        // below 0 after 100 steps, so the sign of y tells them apart.
        EXPECT_EQ(Get<Body2D>("Box").Position().y > 0.0F, c.Lands);
        // Removed at once, because the next pass loads objects with the same names and looks them
        // up by name.
        DestroyImmediate(Object("Box"));
        DestroyImmediate(Object("Floor"));
    }
}

TEST_F(ColliderTest, AChangedMaskTakesEffectForTheNextContacts) {
    // The box starts already resting on the floor. It must not fall asleep, or it could stay where
    // it is after losing its support.
    Load(R"({"name": "Floor", "layer": 20, "transform": {"position": [0, -0.5]},
             "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [40, 1]}]},
            {"name": "Box", "transform": {"position": [0, 0.5]},
             "components": [{"type": "engine.physics2d.Body2D", "AllowSleep": false},
                            {"type": "engine.physics2d.BoxCollider2D"}]})");
    Step(20);
    EXPECT_NEAR(Get<Body2D>("Box").Position().y, 0.5F, 0.02F);
    // Only the box's mask changes, as one side's refusal ends the pair. The contact it is resting
    // on has to go too, not just later ones.
    Get<BoxCollider2D>("Box").SetCollisionLayers(ALL_LAYERS & ~(1U << 20U));
    Step(40);
    EXPECT_LT(Get<Body2D>("Box").Position().y, -0.5F);
}

class QueryTest : public ColliderTest {
protected:
    // Along the x axis: a wall on layer 1 at x = 2, a sensor on layer 2 at x = 4, a ball on layer
    // 3 at x = 6; all without gravity.
    void SetUp() override {
        // Without gravity the ball stays at x = 6 through the step below, so the tests can rely on
        // exact distances.
        World().SetGravity({0.0F, 0.0F});
        Load(R"({"name": "Wall", "layer": 1, "transform": {"position": [2, 0]},
                 "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [1, 4]}]},
                {"name": "Zone", "layer": 2, "transform": {"position": [4, 0]},
                 "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [1, 4],
                                 "IsTrigger": true}]},
                {"name": "Ball", "layer": 3, "transform": {"position": [6, 0]},
                 "components": [{"type": "engine.physics2d.Body2D"},
                                {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5}]})");
        Step();
    }
};

TEST_F(QueryTest, ARayStopsAtTheNearestColliderOnItsLayers) {
    // The wall is 1 m wide around x = 2, so its near face is at 1.5. The direction has length 2,
    // yet Distance is 1.5: it is measured in metres and not in multiples of the direction.
    const auto hit = World().Raycast({0.0F, 0.0F}, {2.0F, 0.0F});  // any length of direction
    // Stops the test here on a miss, since the following lines dereference the result.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, &Get<BoxCollider2D>("Wall"));
    // The wall has no Body2D, so a hit on it carries a collider but a null body.
    EXPECT_EQ(hit->Body, nullptr);
    EXPECT_NEAR(hit->Point.x, 1.5F, 1e-4F);
    EXPECT_NEAR(hit->Normal.x, -1.0F, 1e-4F);
    EXPECT_NEAR(hit->Distance, 1.5F, 1e-4F);

    // The mask holds layer 3 alone, so the ray passes the wall and the sensor and meets the ball
    // at 6 - 0.5 = 5.5.
    const auto past = World().Raycast({0.0F, 0.0F}, {1.0F, 0.0F}, 100.0F, 1U << 3U);
    ASSERT_TRUE(past.has_value());
    EXPECT_EQ(past->Collider, &Get<CircleCollider2D>("Ball"));
    EXPECT_EQ(past->Body, &Get<Body2D>("Ball"));
    EXPECT_NEAR(past->Distance, 5.5F, 1e-4F);

    EXPECT_FALSE(World().Raycast({0.0F, 0.0F}, {1.0F, 0.0F}, 1.0F).has_value());  // too short
    EXPECT_FALSE(World().Raycast({0.0F, 0.0F}, {-1.0F, 0.0F}).has_value());       // nothing there
    // A zero direction cannot be normalised; it counts as a miss.
    EXPECT_FALSE(World().Raycast({0.0F, 0.0F}, {0.0F, 0.0F}).has_value());        // no direction
    EXPECT_FALSE(World().Raycast({0.0F, 0.0F}, {1.0F, 0.0F}, 100.0F, 1U << 9U).has_value());
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirstAndTriggersOnlyWhenAsked) {
    const auto hits = World().RaycastAll({0.0F, 0.0F}, {1.0F, 0.0F});
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : hits) {
        names.push_back(hit.Collider->GetGameObject().Name());
    }
    // Compared unsorted, because nearest first is part of the result: the near faces are at 1.5,
    // 3.5 and 5.5.
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Zone", "Ball"}));
    EXPECT_LT(hits[0].Distance, hits[1].Distance);

    // The switch covers overlaps as well as rays. The sensor is the only collider at x = 4, so the
    // point query finds nothing.
    World().SetQueriesHitTriggers(false);
    EXPECT_EQ(World().RaycastAll({0.0F, 0.0F}, {1.0F, 0.0F}).size(), 2U);
    EXPECT_EQ(World().OverlapPoint({4.0F, 0.0F}), nullptr);
}

TEST_F(QueryTest, OverlapsTestTheShapesThemselvesWithinTheMask) {
    // Inside the ball's bounding box but outside the circle.
    EXPECT_EQ(World().OverlapPoint({6.45F, 0.45F}), nullptr);
    // The ball's centre is at (6, 0) with radius 0.5. This point is 0.28 m away and inside; the
    // one above is 0.64 m away, although both its offsets are below 0.5.
    EXPECT_EQ(World().OverlapPoint({6.2F, 0.2F}), &Get<CircleCollider2D>("Ball"));
    EXPECT_EQ(World().OverlapPoint({6.2F, 0.2F}, 1U << 1U), nullptr);

    // The circle spans 1.9 to 4.1 along x, which takes in the wall's right face at 2.5 and the
    // sensor's left face at 3.5.
    EXPECT_EQ(Sorted(Names(World().OverlapCircleAll({3.0F, 0.0F}, 1.1F))),
              (std::vector<std::string>{"Wall", "Zone"}));
    EXPECT_EQ(Names(World().OverlapCircleAll({3.0F, 0.0F}, 1.1F, 1U << 2U)),
              (std::vector<std::string>{"Zone"}));
    EXPECT_EQ(World().OverlapCircle({5.0F, 3.0F}, 0.4F), nullptr);

    // At 4.2 m wide the box reaches from 1.9 to 6.1, into the wall and the ball. Turned by 90
    // degrees it covers only 3.5 to 4.5.
    EXPECT_EQ(Sorted(Names(World().OverlapBoxAll({4.0F, 0.0F}, {4.2F, 1.0F}, 0.0F))),
              (std::vector<std::string>{"Ball", "Wall", "Zone"}));
    // Turned upright, the same box reaches only the sensor.
    EXPECT_EQ(Names(World().OverlapBoxAll({4.0F, 0.0F}, {4.2F, 1.0F}, 90.0F)),
              (std::vector<std::string>{"Zone"}));
    // The centre lies inside the sensor, so an empty answer shows that a box without width is
    // rejected and not treated as a line. The negative radius below is handled the same way.
    EXPECT_TRUE(World().OverlapBoxAll({4.0F, 0.0F}, {0.0F, 1.0F}, 0.0F).empty());
    EXPECT_TRUE(World().OverlapCircleAll({4.0F, 0.0F}, -1.0F).empty());
}

TEST_F(QueryTest, ADisabledColliderIsNotFound) {
    Get<BoxCollider2D>("Wall").SetEnabled(false);
    // No step runs in this test, so switching a collider off or on must reach the queries at once.
    // The next thing along the ray is the sensor, as triggers count by default.
    EXPECT_EQ(World().Raycast({0.0F, 0.0F}, {1.0F, 0.0F})->Collider, &Get<BoxCollider2D>("Zone"));
    // The ball's collider stays enabled; taking its body out of the simulation is enough to hide
    // it.
    Get<Body2D>("Ball").SetSimulated(false);
    EXPECT_EQ(World().OverlapPoint({6.0F, 0.0F}), nullptr);
    Get<BoxCollider2D>("Wall").SetEnabled(true);
    EXPECT_EQ(World().OverlapPoint({2.0F, 0.0F}), &Get<BoxCollider2D>("Wall"));
}

}  // namespace
}  // namespace engine::physics2d::testing
