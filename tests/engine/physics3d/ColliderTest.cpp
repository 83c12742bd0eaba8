// A collider's own answers (bounds, closest point, a ray against it alone) and colliders as scene
// text gives them.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/physics3d/Physics3DFixture.h"

namespace engine::physics3d {
namespace {

using testing::ExpectNear;
using testing::Physics3DFixture;

class ColliderTest : public Physics3DFixture {};

// Every row passes a world-space point and expects a world-space answer, so a collider that
// ignored its object's rotation, offset or scale would fail here. A point already inside the shape
// comes back unchanged.
TEST_F(ColliderTest, ClosestPointAndBoundsFollowTheShapeAndItsPose) {
    BoxCollider& box = Box("Box", {10, 0, 0}, {2, 4, 2});
    box.GetTransform().SetEulerAngles({0, 0, 90});  // its 4-unit side now lies along x
    SphereCollider& ball = Ball("Ball", {0, 0, 0}, 1.0F);
    // The offset moves the shape while the object stays at the origin, so the ball rows and bounds
    // below hold only if answers are taken around y = 1 and not around the transform's position.
    ball.SetCenter({0, 1, 0});
    auto& capsule = GameObject::Create("Capsule").AddComponent<CapsuleCollider>();
    capsule.GetTransform().SetPosition({0, 0, 10});
    capsule.GetTransform().SetLocalScale({1, 2, 1});  // height 2 -> 4, radius stays 0.5
    struct Row {
        const char* name;
        const Collider* collider;
        glm::vec3 from;
        glm::vec3 closest;
    };
    // Once turned, the box spans x 8 to 12 and y and z -1 to 1, so the corner query (20, 5, 5) is
    // limited axis by axis to (12, 1, 1). The capsule spans y -2 to 2 with caps of radius 0.5, so
    // y = 1 lies on its straight part and the answer is 0.5 out from the axis.
    const std::vector<Row> rows = {
        {"box, beyond its long side", &box, {20, 0, 0}, {12, 0, 0}},
        {"box, beyond a corner", &box, {20, 5, 5}, {12, 1, 1}},
        {"box, inside", &box, {10.5F, 0.5F, 0}, {10.5F, 0.5F, 0}},
        {"ball around its centre", &ball, {0, 5, 0}, {0, 2, 0}},
        {"ball, inside", &ball, {0, 1.5F, 0}, {0, 1.5F, 0}},
        {"capsule, above its top cap", &capsule, {0, 9, 10}, {0, 2, 10}},
        {"capsule, beside its side", &capsule, {3, 1, 10}, {0.5F, 1, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectNear(row.collider->ClosestPoint(row.from), row.closest);
    }

    ExpectNear(box.GetBounds().Min(), {8, -1, -1});
    ExpectNear(box.GetBounds().Max(), {12, 1, 1});
    ExpectNear(ball.GetBounds().Center(), {0, 1, 0});
    ExpectNear(ball.GetBounds().Size(), {2, 2, 2});
    ExpectNear(capsule.GetBounds().Size(), {1, 4, 1});
    // A size set from code changes the shape at once.
    box.SetSize({2, 8, 2});
    // Half the new length is 4, so the far end moves from 12 to 10 + 4 = 14. Bounds and closest
    // point are both asked, since each has to follow the new size.
    ExpectNear(box.GetBounds().Max(), {14, 1, 1});
    ExpectNear(box.ClosestPoint({20, 0, 0}), {14, 0, 0});
}

TEST_F(ColliderTest, ARayAgainstOneColliderIgnoresTheOthers) {
    Box("InFront", {0, 0, 2}, {4, 4, 1});
    SphereCollider& target = Ball("Target", {0, 0, 6}, 1.0F);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // Proves that the box really blocks this ray for the world query (its near face is at z = 2 -
    // 0.5 = 1.5); without that, the hit on the target below would not show that other colliders
    // are ignored.
    EXPECT_EQ(World().Raycast(ray)->Collider->GetGameObject().Name(), "InFront");
    const auto hit = target.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider.Get(), &target);
    // The ball's near surface is at its centre less its radius, 6 - 1 = 5, which is also why a
    // length of 4.9 below falls just short.
    EXPECT_NEAR(hit->Distance, 5.0F, 1e-3F);
    ExpectNear(hit->Normal, {0, 0, -1}, 1e-3F);
    EXPECT_FALSE(target.Raycast(ray, 4.9F).has_value()) << "beyond the length";
    EXPECT_FALSE(target.Raycast(Ray({0, 0, 0}, {0, 1, 0})).has_value()) << "misses";
    // Disabling comes last because the checks above need the target to be hittable; the same ray
    // that hit it before must now miss.
    target.SetEnabled(false);
    EXPECT_FALSE(target.Raycast(ray).has_value()) << "a disabled collider is not hit";
}

TEST_F(ColliderTest, SceneTextSetsEveryColliderField) {
    const std::vector<Ref<GameObject>> roots = Load(R"(
        {"name": "Crate", "layer": 4, "components": [{"type": "engine.physics3d.BoxCollider",
            "Center": [0, 1, 0], "Size": [2, 2, 2], "IsTrigger": true}]},
        {"name": "Marble", "components": [{"type": "engine.physics3d.SphereCollider",
            "Center": [1, 0, 0], "Radius": 0.25}]},
        {"name": "Pill", "components": [{"type": "engine.physics3d.CapsuleCollider",
            "Center": [0, 0, 1], "Radius": 0.3, "Height": 1.5, "Direction": 0,
            "enabled": false}]})");
    ASSERT_EQ(roots.size(), 3U);
    const auto& crate = *roots[0]->GetComponent<BoxCollider>();
    EXPECT_EQ(crate.Center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(crate.Size(), glm::vec3(2, 2, 2));
    EXPECT_TRUE(crate.IsTrigger);
    const auto& marble = *roots[1]->GetComponent<SphereCollider>();
    EXPECT_EQ(marble.Center(), glm::vec3(1, 0, 0));
    EXPECT_EQ(marble.Radius(), 0.25F);
    const auto& pill = *roots[2]->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pill.Center(), glm::vec3(0, 0, 1));
    // 0.3 has no exact binary form, so this comparison allows rounding; 0.25 and 1.5 are exact and
    // can be compared with plain equality.
    EXPECT_FLOAT_EQ(pill.Radius(), 0.3F);
    EXPECT_EQ(pill.Height(), 1.5F);
    EXPECT_EQ(pill.Direction(), 0);
    EXPECT_FALSE(pill.Enabled());

    // The loaded shapes are what the world queries: the disabled pill is not in it.
    EXPECT_EQ(World().ColliderCount(), 2U);
    // The mask has only bit 4 set, matching the crate's layer, and the sphere sits at the crate's
    // offset centre. The crate is a trigger, so this also relies on overlap queries reporting
    // triggers.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 0.1F, 1U << 4)), "Crate");
    ExpectNear(marble.GetBounds().Center(), {1, 0, 0});

    // A direction that is no axis is refused with a warning and changes nothing.
    const SceneLoadResult bad = LoadSceneFromText(
        R"({"objects": [{"name": "Odd", "components": [{"type": "engine.physics3d.CapsuleCollider",
            "Direction": 3}]}]})",
        GetEngine().Scenes().ActiveScene(), SceneLoadOptions{"scenes/odd.scene.json", nullptr});
    // The refusal concerns one field, not the object: the scene still yields its root and
    // collider, and Direction stays at 1, the value it has when the text sets none.
    ASSERT_EQ(bad.Roots.size(), 1U);
    EXPECT_EQ(bad.Roots[0]->GetComponent<CapsuleCollider>()->Direction(), 1);
    EXPECT_GE(WarningCount(), 1U);
}

// A copy of an object (as templates are copied) has colliders of its own with the original's
// fields and takes its own place in the world; destroying one leaves the other.
TEST_F(ColliderTest, ACopiedObjectBringsItsOwnColliders) {
    const std::vector<Ref<GameObject>> roots = Load(R"(
        {"name": "Crate", "layer": 2, "components": [{"type": "engine.physics3d.BoxCollider",
            "Center": [0, 0.5, 0], "Size": [1, 1, 1], "IsTrigger": true}],
         "children": [{"name": "Lid", "transform": {"position": [0, 1.25, 0]}, "components": [
            {"type": "engine.physics3d.SphereCollider", "Radius": 0.25}]}]})");
    ASSERT_EQ(roots.size(), 1U);
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation, and the copy's shapes sit
    // exactly 10 units along x from the original's.
    GameObject& copy = Instantiate(*roots[0], glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    const auto* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, roots[0]->GetComponent<BoxCollider>());
    EXPECT_EQ(copied->Center(), glm::vec3(0, 0.5F, 0));
    EXPECT_TRUE(copied->IsTrigger);
    // Two objects with a box and a lid sphere each make 2 * 2 = 4 colliders, so the child's
    // collider has to be copied too.
    EXPECT_EQ(World().ColliderCount(), 4U);
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0.5F, 0}, 0.1F, 1U << 2)), "Crate");
    // The lid's top is at 1.25 + 0.25 = 1.5 and the crate's at 0.5 + 0.5 = 1, so a ray from above
    // meets the lid first. Walking from the hit up to its root shows that the lid hangs under the
    // copy and not under the original.
    const auto lid = World().Raycast(Ray({10, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(lid.has_value());
    EXPECT_EQ(&lid->Collider->GetGameObject().GetTransform().Root().GetGameObject(), &copy);
    ExpectNear(lid->Point, {10, 1.5F, 0});

    // The colliders must leave the world within this call, because the count is read straight
    // after it with no frame in between. It drops by two, the crate's box and its lid.
    DestroyImmediate(*roots[0]);
    EXPECT_EQ(World().ColliderCount(), 2U);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.5F, 0}, 0.1F)), "");
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0.5F, 0}, 0.1F)), "Crate");
}

// A ramp of two triangles (a unit square in the y = 0 plane facing up) and a closed tetrahedron.
constexpr const char* MESHES = R"(
    {"name": "Floor", "components": [
        {"type": "engine.render.MeshFilter",
         "Vertices": [[-1, 0, -1], [1, 0, -1], [1, 0, 1], [-1, 0, 1]],
         "Triangles": [0, 2, 1, 0, 3, 2]},
        {"type": "engine.physics3d.MeshCollider"}]},
    {"name": "Gem", "transform": {"position": [10, 0, 0]}, "components": [
        {"type": "engine.render.MeshFilter",
         "Vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],
         "Triangles": [0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3]},
        {"type": "engine.physics3d.MeshCollider", "Convex": true}]})";

TEST_F(ColliderTest, MeshCollidersTakeTheirObjectsMesh) {
    const std::vector<Ref<GameObject>> roots = Load(MESHES);
    ASSERT_EQ(roots.size(), 2U);
    const auto& floor = *roots[0]->GetComponent<MeshCollider>();
    const auto& gem = *roots[1]->GetComponent<MeshCollider>();
    EXPECT_FALSE(floor.Convex());
    EXPECT_TRUE(gem.Convex());
    // Triangles() is a flat index list, so two triangles give 2 * 3 = 6 entries.
    EXPECT_EQ(floor.Triangles().size(), 6U);

    const auto down = World().Raycast(Ray({0.5F, 5, 0.5F}, {0, -1, 0}));
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->Collider.Get(), &floor);
    ExpectNear(down->Point, {0.5F, 0, 0.5F}, 1e-3F);
    ExpectNear(down->Normal, {0, 1, 0}, 1e-3F);
    EXPECT_FALSE(World().Raycast(Ray({0.5F, -5, 0.5F}, {0, 1, 0})).has_value())
        << "the floor's back face lets a ray from below through";

    // Relative to the gem the ray runs at x = 0.2, y = 0.2, inside the face on z = 0 because 0.2 +
    // 0.2 is below 1. Starting at z = -5, it travels 5 units to reach it.
    const auto atGem = World().Raycast(Ray({10.2F, 0.2F, -5}, {0, 0, 1}));
    ASSERT_TRUE(atGem.has_value());
    EXPECT_EQ(atGem->Collider.Get(), &gem);
    EXPECT_NEAR(atGem->Distance, 5.0F, 1e-3F);

    ExpectNear(floor.ClosestPoint({0.5F, 3, 0.25F}), {0.5F, 0, 0.25F});
    // The query point is below the floor and past its edge, yet it gets the edge point x = 1:
    // unlike a ray, a closest-point query is answered from the back side as well.
    ExpectNear(floor.ClosestPoint({3, -2, 0}), {1, 0, 0});
    ExpectNear(gem.ClosestPoint({10.1F, 0.1F, 0.1F}), {10.1F, 0.1F, 0.1F});  // inside
    ExpectNear(gem.ClosestPoint({10.2F, 0.2F, -3}), {10.2F, 0.2F, 0});
    // Only the distance to the surface y = 0 counts: 0.4 is within the radius of 0.5, and 0.6 on
    // the next line is not.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.4F, 0}, 0.5F)), "Floor");
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.6F, 0}, 0.5F)), "");
    ExpectNear(gem.GetBounds().Min(), {10, 0, 0});
    ExpectNear(gem.GetBounds().Max(), {11, 1, 1});
}

// A mirrored object (an odd number of negative scale axes) turns its triangles inside out; the
// collider keeps their outsides facing out, as the drawn mesh still shows them.
TEST_F(ColliderTest, AMirroredMeshIsStillHitFromOutside) {
    const std::vector<Ref<GameObject>> roots = Load(MESHES);
    ASSERT_EQ(roots.size(), 2U);
    struct Row {
        const char* name;
        glm::vec3 scale;
    };
    // The second row flips two axes, which equals a half turn about y and keeps the triangles'
    // winding, so it is the case where nothing must be corrected. The first and third flip one and
    // three axes and do reverse it; the third also doubles the size.
    const std::vector<Row> rows = {
        {"mirrored in x", {-1, 1, 1}},
        {"mirrored in x and z", {-1, 1, -1}},
        {"mirrored in all three", {-2, -2, -2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row rescales the same objects, and the queries follow with no frame run, so the
        // collider has to pick up the new scale by the next query.
        roots[0]->GetTransform().SetLocalScale(row.scale);
        const float up = row.scale.y > 0.0F ? 1.0F : -1.0F;  // where the floor's top now faces
        const auto hit = World().Raycast(Ray({0.5F, 5 * up, 0.5F}, {0, -up, 0}));
        ASSERT_TRUE(hit.has_value());
        ExpectNear(hit->Normal, {0, up, 0});
        EXPECT_FALSE(World().Raycast(Ray({0.5F, -5 * up, 0.5F}, {0, up, 0})).has_value());

        roots[1]->GetTransform().SetLocalScale(row.scale);
        // Carries the local point (0.1, 0.1, 0.1) into the world, for example to (9.8, -0.2, -0.2)
        // at scale -2. It stays inside the solid, so it must come back unmoved whichever way the
        // mesh was flipped.
        const glm::vec3 inside = glm::vec3(10, 0, 0) + glm::vec3(0.1F) * row.scale;
        ExpectNear(roots[1]->GetComponent<MeshCollider>()->ClosestPoint(inside), inside);
    }
}

// Covers two unusable meshes: an object with no MeshFilter, and one whose index 7 points past its
// two vertices. Both objects still load, and each adds one warning.
TEST_F(ColliderTest, AMeshColliderWithoutAUsableMeshIsEmptyAndSaysSo) {
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [
            {"name": "Bare", "components": [{"type": "engine.physics3d.MeshCollider"}]},
            {"name": "Broken", "components": [
                {"type": "engine.render.MeshFilter", "Vertices": [[0, 0, 0], [1, 0, 0]],
                 "Triangles": [0, 1, 7]},
                {"type": "engine.physics3d.MeshCollider"}]}]})",
        GetEngine().Scenes().ActiveScene(), SceneLoadOptions{"scenes/bad.scene.json", nullptr});
    ASSERT_EQ(result.Roots.size(), 2U);
    const std::vector<std::string> warnings = LogSink().Messages(LogLevel::Warning);
    // Stops the test unless there are exactly two warnings, since both are indexed below; they are
    // expected in scene order, Bare before Broken.
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_NE(warnings[0].find("no MeshFilter"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("out of range"), std::string::npos) << warnings[1];
    // The ray crosses the line between Broken's two vertices, and the sphere below surrounds both
    // objects, so a leftover shape from either would show up.
    EXPECT_FALSE(World().Raycast(Ray({0.5F, 0, -5}, {0, 0, 1})).has_value());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5.0F).empty());
    const auto& bare = *result.Roots[0]->GetComponent<MeshCollider>();
    EXPECT_EQ(bare.GetBounds().Size(), glm::vec3(0.0F));
}

// The collider keeps the triangles it read until told to read them again, and a scene event can
// tell it: here a click on a switch, wired in the scene, after code moved the floor's mesh up.
TEST_F(ColliderTest, ASceneEventMakesAMeshColliderReadItsMeshAgain) {
    // The added text starts with a comma because it continues the object list in MESHES, which
    // makes the switch the third root.
    const std::vector<Ref<GameObject>> roots = Load(std::string(MESHES) + R"(,
        {"name": "Switch", "components": [{"type": "engine.ui.PointerEvents",
            "PointerClick": [{"Target": {"ref": "Floor"},
                              "Component": "engine.physics3d.MeshCollider",
                              "Method": "RefreshMesh"}]}]})");
    ASSERT_EQ(roots.size(), 3U);
    auto& filter = *roots[0]->GetComponent<render::MeshFilter>();
    // The same four corners in the same order, raised to y = 2, so the existing triangle indices
    // stay valid.
    filter.SetVertices({{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}});
    const Ray down({0.5F, 5, 0.5F}, {0, -1, 0});
    ExpectNear(World().Raycast(down)->Point, {0.5F, 0, 0.5F});  // the old triangles still

    roots[2]->GetComponent<ui::PointerEvents>()->PointerClick.Invoke(ui::PointerEventData{});
    EXPECT_EQ(WarningCount(), 0U);
    ExpectNear(World().Raycast(down)->Point, {0.5F, 2, 0.5F});
    ExpectNear(roots[0]->GetComponent<MeshCollider>()->GetBounds().Min(), {-1, 2, -1});
}

}  // namespace
}  // namespace engine::physics3d
