#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDimmer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::RED;

// A red wall filling the view, and a half-black shade over it whose window (4 x 2 world units,
// a 1 unit edge) sits at world (3, 1). The fixture's camera shows ten pixels per unit.
class SceneDimmerTest : public testing::RenderFixture {
protected:
    SceneDimmerTest() {
        MakeCamera();
        MakeRect("Wall", {0.0f, 0.0f, 5.0f}, Color::Red(), {30.0f, 20.0f});
        GameObject& object = GameObject::Create("Shade");
        object.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
        shade = &object.AddComponent<SceneDimmer>();
        shade->Color = Color{0.0f, 0.0f, 0.0f, 0.5f};
        shade->FadeInSeconds = 0.0f;
    }

    int RedAt(const float x, const float y) { return At(x, y).R; }

    SceneDimmer* shade = nullptr;
};

TEST_F(SceneDimmerTest, ShadesAllButItsWindowAndBlendsAtTheRim) {
    shade->LitSize = {4.0f, 2.0f};
    shade->EdgeWidth = 1.0f;
    Step();

    // Inside the window the wall shows as it is; far from it, at half strength.
    EXPECT_EQ(At(3.0f, 1.0f), RED);
    EXPECT_EQ(At(4.6f, 1.0f), RED);
    EXPECT_NEAR(RedAt(-8.0f, -4.0f), 128, 2);
    EXPECT_NEAR(RedAt(9.0f, 4.5f), 128, 2);
    // Halfway through the edge to the right of the window (x 5..6), about halfway dimmed.
    EXPECT_NEAR(RedAt(5.5f, 1.0f), 192, 12);
    // The window is an ellipse: its width runs along x, so above it the shade starts sooner.
    EXPECT_NEAR(RedAt(3.0f, 3.5f), 128, 2);
}

TEST_F(SceneDimmerTest, WithoutAWindowItShadesEverything) {
    struct Row {
        const char* name;
        glm::vec2 litSize;
        Color color;
        int red;
    };
    const Row rows[] = {
        {"no window, half shade", {0.0f, 0.0f}, Color{0.0f, 0.0f, 0.0f, 0.5f}, 128},
        {"one side zero is no window", {4.0f, 0.0f}, Color{0.0f, 0.0f, 0.0f, 0.5f}, 128},
        {"an opaque shade hides the scene", {0.0f, 0.0f}, Color::Black(), 0},
        {"a clear shade changes nothing", {0.0f, 0.0f}, Color::Clear(), 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shade->LitSize = row.litSize;
        shade->Color = row.color;
        Step();
        EXPECT_NEAR(RedAt(3.0f, 1.0f), row.red, 2);
        EXPECT_NEAR(RedAt(-9.0f, -4.5f), row.red, 2);
    }
}

TEST_F(SceneDimmerTest, AnOpaqueThingNearerThanItsPlaneStaysBright) {
    // A green square mesh (opaque: it writes depth) 2 units in front of the camera; the wall
    // behind is 15 units away.
    GameObject& card = GameObject::Create("Card");
    card.GetTransform().SetPosition({-5.0f, 0.0f, -8.0f});
    Mesh& mesh = card.AddComponent<MeshFilter>().Mesh();
    mesh.Vertices = {
        {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    mesh.Colors = {Color::Green(), Color::Green(), Color::Green(), Color::Green()};
    mesh.Triangles = {0, 1, 2, 0, 2, 3};
    card.AddComponent<MeshRenderer>();
    struct Row {
        const char* name;
        float distance;
        int cardGreen;
    };
    const Row rows[] = {
        {"at the near plane it shades the card too", 0.0f, 128},
        {"beyond the card it leaves the card bright", 5.0f, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shade->Distance = row.distance;
        Step();
        EXPECT_NEAR(At(-5.0f, 0.0f).G, row.cardGreen, 2);
        EXPECT_NEAR(RedAt(5.0f, -3.0f), 128, 2);
    }
}

TEST_F(SceneDimmerTest, FadesInEachTimeItIsEnabled) {
    shade->Color = Color::Black();
    shade->FadeInSeconds = 10.0f * static_cast<float>(FrameSeconds());
    Step();
    EXPECT_NEAR(shade->FadeProgress(), 0.1f, 0.01f);
    Step(4);
    EXPECT_NEAR(shade->FadeProgress(), 0.5f, 0.01f);
    EXPECT_NEAR(RedAt(0.0f, 0.0f), 128, 4);
    Step(10);
    EXPECT_EQ(RedAt(0.0f, 0.0f), 0);

    // Switched off, it leaves the scene as it is; switched on again, it starts from clear.
    shade->SetEnabled(false);
    Step();
    EXPECT_EQ(At(0.0f, 0.0f), RED);
    shade->SetEnabled(true);
    Step();
    EXPECT_NEAR(shade->FadeProgress(), 0.1f, 0.01f);
}

}  // namespace
}  // namespace engine::render
