#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/DrawCache.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjReader.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

class DepthAndBatch : public testing::RenderFixture {
protected:
    // A 4 x 4 unit square mesh at `position` in one vertex colour.
    MeshRenderer& MakeSquareMesh(const glm::vec3& position, const Color& color) {
        GameObject& object = GameObject::Create("Mesh");
        object.GetTransform().SetPosition(position);
        Mesh& mesh = object.AddComponent<MeshFilter>().Mesh();
        mesh.Vertices = {
            {-2.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}};
        mesh.Colors = {color, color, color, color};
        mesh.Triangles = {0, 1, 2, 0, 2, 3};
        return object.AddComponent<MeshRenderer>();
    }

    long DrawCallsOfOneFrame() {
        const long before = target->Cache().Batch().DrawCalls();
        Step();
        return target->Cache().Batch().DrawCalls() - before;
    }
};

// An opaque mesh draws first and writes depth, so 2D drawn after it by its sorting order still
// hides behind it where it lies farther, and shows in front of it where it lies nearer.
TEST_F(DepthAndBatch, AnOpaqueMeshHidesWhatLiesBehindItWhateverItsSortingOrder) {
    MakeCamera();
    MakeSquareMesh({0.0f, 0.0f, 0.0f}, Color::Red());
    ShapeRenderer& behind = MakeRect("Behind", {2.0f, 0.0f, 5.0f}, Color::Blue(), {4.0f, 2.0f});
    behind.SortingOrder = 10;
    ShapeRenderer& before = MakeRect("In front", {-2.0f, -1.5f, -1.0f}, Color::Green());
    before.SortingOrder = -10;
    Step();

    const ExpectedPixel rows[] = {
        {"the mesh over the farther rectangle", {1.0f, 0.0f}, testing::RED},
        {"the farther rectangle beside the mesh", {3.5f, 0.0f}, testing::BLUE},
        {"the nearer rectangle over the mesh", {-2.0f, -1.5f}, testing::GREEN},
        {"the mesh alone", {-1.0f, 1.0f}, testing::RED},
    };
    ExpectPixels(rows);
}

// A translucent mesh is blended in the back-to-front pass, without writing depth, so what lies
// behind it shows through.
TEST_F(DepthAndBatch, ATranslucentMeshBlendsOverWhatLiesBehind) {
    MakeCamera();
    MeshRenderer& glass = MakeSquareMesh({0.0f, 0.0f, 0.0f}, Color::White());
    glass.Color = Color(1.0f, 0.0f, 0.0f, 0.5f);
    MakeRect("Behind", {0.0f, 0.0f, 5.0f}, Color::Blue(), {2.0f, 2.0f});
    Step();

    const Pixel mixed = At(0.0f, 0.0f);
    EXPECT_NEAR(mixed.R, 128, 2);
    EXPECT_NEAR(mixed.B, 127, 2);
    EXPECT_EQ(mixed.A, 255);
}

TEST_F(DepthAndBatch, RunsOfOneKindDrawInOneCall) {
    struct Row {
        const char* name;
        int shapes;
        int labels;  // each a different text
        long calls;
    };
    const Row rows[] = {
        {"two hundred shapes", 200, 0, 1},
        {"thirty labels in one font", 0, 30, 1},
        {"shapes, then labels over them", 100, 10, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject& root = GameObject::Create("Root");
        GameObject& eye = GameObject::Create("Camera", root.GetTransform());
        eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        eye.AddComponent<Camera>();
        for (int i = 0; i < row.shapes; ++i) {
            GameObject& object = GameObject::Create("Shape", root.GetTransform());
            object.GetTransform().SetPosition({-9.0f + 0.09f * i, 0.0f, 0.0f});
            ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
            shape.Color = Color(1.0f, 0.5f, 0.0f, i % 2 == 0 ? 1.0f : 0.5f);
        }
        for (int i = 0; i < row.labels; ++i) {
            GameObject& object = GameObject::Create("Label", root.GetTransform());
            object.GetTransform().SetPosition({-8.0f + 0.5f * i, 3.0f, 0.0f});
            TextRenderer& label = object.AddComponent<TextRenderer>();
            label.Text = "Label " + std::to_string(i);
            label.SortingOrder = 1;
        }

        EXPECT_EQ(DrawCallsOfOneFrame(), row.calls);
        DestroyImmediate(root);
    }
}

// A renderer that culls back faces shows a closed model as one that does not, however the model
// is turned or mirrored: the lit box's face towards the camera, not its far face from inside. A
// square whose faces wind about a normal turned away from the camera vanishes, and shows once it
// is turned round.
TEST_F(DepthAndBatch, CullingBackFacesKeepsTheNearFacesOfAClosedModel) {
    MakeCamera();
    const ObjModel box = ReadObjFile(PIM_CONTENT_ROOT, "models/box.obj");
    ASSERT_TRUE(box.Ok()) << box.Error;
    auto lit = std::make_shared<Material>("Lit");
    lit->SetShader("mesh_lit");
    struct Row {
        const char* name;
        glm::vec3 scale;
        glm::quat rotation;
    };
    const Row rows[] = {
        {"as made", glm::vec3(4.0f), glm::quat(1, 0, 0, 0)},
        {"mirrored left to right", {-4.0f, 4.0f, 4.0f}, glm::quat(1, 0, 0, 0)},
        {"mirrored front to back", {4.0f, 4.0f, -4.0f}, glm::quat(1, 0, 0, 0)},
        {"turned", glm::vec3(4.0f), glm::quat(glm::vec3(0.3f, 0.5f, 0.2f))},
        {"turned and mirrored", {4.0f, -4.0f, 4.0f}, glm::quat(glm::vec3(0.3f, 0.5f, 0.2f))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject& root = GameObject::Create("Root");
        for (const bool cull : {false, true}) {
            GameObject& object = GameObject::Create("Box", root.GetTransform());
            object.GetTransform().SetPosition({cull ? 5.0f : -5.0f, 0.0f, 0.0f});
            object.GetTransform().SetLocalScale(row.scale);
            object.GetTransform().SetRotation(row.rotation);
            object.AddComponent<MeshFilter>().SetMesh(box.Mesh);
            MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
            renderer.SetSharedMaterials({lit});
            renderer.CullBackFaces = cull;
        }
        Step();
        for (const glm::vec2 offset : {glm::vec2(0.0f), glm::vec2(0.8f, 0.6f), glm::vec2(-0.9f)}) {
            const Pixel drawn = At(-5.0f + offset.x, offset.y);
            EXPECT_NE(drawn, testing::BLACK);
            EXPECT_EQ(At(5.0f + offset.x, offset.y), drawn);
        }
        DestroyImmediate(root);
    }

    // The square winds counter-clockwise about +z, away from the camera.
    MeshRenderer& square = MakeSquareMesh({0.0f, 0.0f, 0.0f}, Color::Red());
    Step();
    EXPECT_EQ(At(0.0f, 0.0f), testing::RED);
    square.CullBackFaces = true;
    Step();
    EXPECT_EQ(At(0.0f, 0.0f), testing::BLACK);
    square.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Step();
    EXPECT_EQ(At(0.0f, 0.0f), testing::RED);
}

}  // namespace
}  // namespace engine::render
