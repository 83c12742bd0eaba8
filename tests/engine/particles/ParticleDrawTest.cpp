/*
 * Follows particles from corner points to pixels. The first test builds quads on their own and
 * checks positions, colours and indices without a renderer. The others render: one places a single
 * motionless particle and samples the image around its edges, and the last loads three fountains
 * from scene text and checks that they share a draw call while keeping their own colours. Both
 * rely on the render fixture's target for reading pixels back.
 */
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/DrawCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::particles {
namespace {

using render::testing::BLACK;
using render::testing::RED;

// Each corner is the centre plus or minus half the size along the given right and up directions,
// after a turn in degrees. In the quarter-turn row the lower-left offset (-1, -1) becomes (1, -1),
// so the corners keep their order and only their places change.
TEST(ParticleQuadMesh, CornersFaceTheCameraAndTurnCounterClockwise) {
    struct Row {
        std::string name;
        ParticleQuad quad;
        glm::vec3 right;
        glm::vec3 up;
        // Lower-left, lower-right, upper-right, upper-left before the turn.
        std::vector<glm::vec3> corners;
    };
    const glm::vec3 x{1.0f, 0.0f, 0.0f};
    const glm::vec3 y{0.0f, 1.0f, 0.0f};
    const glm::vec3 z{0.0f, 0.0f, 1.0f};
    const std::vector<Row> rows = {
        {"upright",
         {{1.0f, 2.0f, 3.0f}, 2.0f, 0.0f, Color::Red()},
         x,
         y,
         {{0.0f, 1.0f, 3.0f}, {2.0f, 1.0f, 3.0f}, {2.0f, 3.0f, 3.0f}, {0.0f, 3.0f, 3.0f}}},
        {"a quarter turn moves lower-left to lower-right",
         {{0.0f, 0.0f, 0.0f}, 2.0f, 90.0f, Color::Red()},
         x,
         y,
         {{1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}},
        {"spanned along a camera that looks down",
         {{0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, Color::Red()},
         x,
         z,
         {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleQuadMesh mesh;
        // The same quad twice, so that the second one shows whether its indices start at 4 rather
        // than pointing back at the first quad's corners.
        const std::vector<ParticleQuad> quads = {row.quad, row.quad};
        mesh.Build(quads, row.right, row.up);
        ASSERT_EQ(mesh.Points().size(), 8U);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(glm::length(mesh.Points()[i] - row.corners[i]), 0.0f, 1e-5f) << i;
            EXPECT_EQ(mesh.Colors()[i], row.quad.Color);
        }
        // Two triangles per quad share the diagonal from lower-left to upper-right, and both run
        // lower-left, lower-right, upper-right, upper-left.
        EXPECT_EQ(std::vector<int>(mesh.Indices().begin(), mesh.Indices().end()),
                  (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    }
}

class ParticleDraw : public render::testing::RenderFixture {
protected:
    ParticleDraw() { RegisterParticleTypes(TypeRegistry::Instance()); }
};

TEST_F(ParticleDraw, ParticlesShowAsTintedSquaresWhereTheyAre) {
    struct Row {
        std::string name;
        float rotation;
        glm::vec2 point;
        render::Pixel expected;
    };
    // The sample points assume a square one unit wide, which is the system's default size here, so
    // its right edge is at x = 2.5. Turned by 45 degrees, its tips reach about 0.707 from the
    // centre: 0.55 along the axis is now inside, while the corner point at (0.4, 0.4) is outside,
    // since 0.4 + 0.4 = 0.8 exceeds 0.707.
    const std::vector<Row> rows = {
        {"centre", 0.0f, {2.0f, 1.0f}, RED},
        {"inside a corner", 0.0f, {2.4f, 1.4f}, RED},
        {"outside an edge", 0.0f, {2.55f, 1.0f}, BLACK},
        {"turned: the corner is cut off", 45.0f, {2.4f, 1.4f}, BLACK},
        {"turned: the tip reaches past the edge", 45.0f, {2.55f, 1.0f}, RED},
    };
    MakeCamera();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject& object = GameObject::Create(row.name);
        object.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.Color = Color::Red();
        // With a white start colour, the red can come only from the system's own tint.
        system.StartColor = RandomColor::Constant(Color::White());
        system.StartSpeed = RandomRange::Constant(0.0f);
        system.StartRotation = RandomRange::Constant(row.rotation);
        // A point shape and zero speed keep the particle exactly on the object, and a zero rate
        // with a burst of one at time 0 makes it the only one.
        system.Shape.Kind = EmitterShapeKind::Point;
        system.RateOverTime = 0.0f;
        system.Bursts = {{0.0f, 1}};
        Step();  // plays on awake, emits, draws
        ASSERT_EQ(system.ParticleCount(), 1U);
        EXPECT_EQ(At(row.point.x, row.point.y), row.expected);
        // The rows reuse the same spot. Left active, the unturned square would still paint (2.4,
        // 1.4) red when the turned row expects black there.
        object.SetActive(false);
    }
}

// Three fountains from scene text, each a different colour, seen through a perspective camera: a
// second in, their particles (tens of them) still go out in one draw call, each square facing
// the camera where it flies.
TEST_F(ParticleDraw, FountainsFromSceneTextDrawInOneCallFacingAPerspectiveCamera) {
    // The text brings its own perspective camera, so MakeCamera is not called here.
    std::string objects = R"({"name": "Camera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "engine.render.Camera", "Projection": "Perspective",
                        "FieldOfView": 60, "BackgroundColor": "#000000"}]})";
    const char* colours[] = {"#FF0000", "#00FF00", "#0000FF"};
    for (int i = 0; i < 3; ++i) {
        // The nozzles stand at x = -3, 0 and 3, far enough apart for the narrow cones to keep the
        // colours separate.
        objects += R"(, {"name": "Fountain", "transform": {"position": [)" +
                   std::to_string(i * 3 - 3) + R"(, -2, 0]}, "components": [
            {"type": "engine.particles.ParticleSystem", "Color": ")" +
                   colours[i] + R"(", "RandomSeed": 4, "RateOverTime": 30,
             "StartLifetime": {"Min": 2, "Max": 2}, "StartSpeed": {"Min": 2, "Max": 3},
             "StartSize": {"Min": 0.3, "Max": 0.3}, "Shape": {"Kind": "Cone", "Angle": 10},
             "Gravity": [0, -1, 0]}]})";
    }
    const SceneLoadResult result =
        LoadSceneFromText(R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
                          SceneLoadOptions{"scenes/fountains.scene.json", nullptr});
    ASSERT_TRUE(result.Parsed);
    ASSERT_EQ(result.WarningCount, 0U);
    Step(60);
    std::size_t live = 0;
    for (const ParticleSystem* fountain : FindObjectsOfType<ParticleSystem>()) {
        live += fountain->ParticleCount();
    }
    // Three fountains at 30 a second give about 90 after one second, and none has reached its
    // two-second lifetime. The bound leaves room for a frame's difference in emission.
    EXPECT_GT(live, 60U);

    // The batch's count keeps running from frame to frame, so the difference across one step is
    // what that frame cost.
    const long before = target->Cache().Batch().DrawCalls();
    Step();
    EXPECT_EQ(target->Cache().Batch().DrawCalls() - before, 1);
    // Each fountain's own colour shows above its nozzle, and nothing is drawn far to the side.
    int red = 0;
    int green = 0;
    int blue = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const render::Pixel pixel = target->ReadPixel(x, y);
            // A pixel counts only when one channel is clearly high and the other two clearly low,
            // which leaves out the black background and any blend of two fountains.
            red += pixel.R > 128 && pixel.G < 64 && pixel.B < 64 ? 1 : 0;
            green += pixel.G > 128 && pixel.R < 64 && pixel.B < 64 ? 1 : 0;
            blue += pixel.B > 128 && pixel.R < 64 && pixel.G < 64 ? 1 : 0;
        }
    }
    // Loose lower bounds, because the exact coverage depends on the random speeds and directions.
    // They only have to show that each colour survived being drawn together with the others.
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(target->ReadPixel(2, 2), BLACK);
}

}  // namespace
}  // namespace engine::particles
