#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

void ExpectClose(const glm::vec3& actual, const glm::vec3& expected,
                 const float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera at (0, 0, -10) looking along +z into a 200 x 100 screen with a 90 degree field of
// view: at depth d the view spans d above and below the centre and 2d to either side.
class PerspectiveCamera : public testing::RenderFixture {
protected:
    PerspectiveCamera() : camera(MakeCamera()) {
        camera.Projection = CameraProjection::Perspective;
        camera.FieldOfView = 90.0f;
    }

    void Pose(const glm::vec3& position, const glm::vec3& degrees) {
        camera.GetTransform().SetPosition(position);
        camera.GetTransform().SetEulerAngles(degrees);
    }

    // Where the clip-space point of the camera's matrices lands on the screen (pixels from the
    // lower left) and its depth in -1..1 from the near plane to the far one.
    glm::vec3 ThroughMatrices(const glm::vec3& world) const {
        const Rect pixels = camera.PixelRect();
        const glm::vec4 clip =
            camera.ProjectionMatrix(camera.Aspect()) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {pixels.Position.x + (ndc.x + 1.0f) * 0.5f * pixels.Width(),
                pixels.Position.y + (ndc.y + 1.0f) * 0.5f * pixels.Height(), ndc.z};
    }

    Camera& camera;
};

TEST_F(PerspectiveCamera, WorldToScreenAndBack) {
    struct Row {
        std::string name;
        glm::vec3 position;
        glm::vec3 degrees;
        Rect viewport;
        glm::vec3 world;
        glm::vec3 screen;
    };
    const Rect full(0, 0, 1, 1);
    const std::vector<Row> rows = {
        {"centre", {0, 0, -10}, {0, 0, 0}, full, {0, 0, 0}, {100, 50, 10}},
        {"top right at depth 10", {0, 0, -10}, {0, 0, 0}, full, {20, 10, 0}, {200, 100, 10}},
        {"farther is nearer the centre", {0, 0, -10}, {0, 0, 0}, full, {20, 10, 10}, {150, 75, 20}},
        {"nearer is farther out", {0, 0, -10}, {0, 0, 0}, full, {-4, -2, -8}, {0, 0, 2}},
        {"camera moved", {3, 4, -5}, {0, 0, 0}, full, {3, 4, 0}, {100, 50, 5}},
        {"camera turned to look along -x",
         {0, 0, 0},
         {0, -90, 0},
         full,
         {-10, 5, 0},
         {100, 75, 10}},
        {"camera turned round", {0, 0, 10}, {0, 180, 0}, full, {10, 0, 0}, {50, 50, 10}},
        {"left-half viewport",
         {0, 0, -10},
         {0, 0, 0},
         Rect(0, 0, 0.5f, 1),
         {10, 10, 0},
         {100, 100, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pose(row.position, row.degrees);
        camera.Viewport = row.viewport;
        const glm::vec3 screen = camera.WorldToScreenPoint(row.world);
        ExpectClose(screen, row.screen);
        ExpectClose(camera.ScreenToWorldPoint(screen), row.world);
        ExpectClose(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(row.world)), row.world);
    }
}

TEST_F(PerspectiveCamera, RaysLeaveTheEyeThroughTheScreenPoint) {
    struct Row {
        std::string name;
        glm::vec3 position;
        glm::vec3 degrees;
        glm::vec2 screen;
        // Where the ray meets the plane z = 0.
        glm::vec3 hit;
    };
    const std::vector<Row> rows = {
        {"centre", {0, 0, -10}, {0, 0, 0}, {100, 50}, {0, 0, 0}},
        {"top right corner", {0, 0, -10}, {0, 0, 0}, {200, 100}, {20, 10, 0}},
        {"bottom left quarter", {0, 0, -10}, {0, 0, 0}, {50, 25}, {-10, -5, 0}},
        {"from farther away", {1, 2, -20}, {0, 0, 0}, {150, 50}, {21, 2, 0}},
        {"looking down at 45 degrees", {0, 10, -10}, {45, 0, 0}, {100, 50}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pose(row.position, row.degrees);
        const Ray ray = camera.ScreenPointToRay(row.screen);
        // It starts on the near plane, on the line from the eye...
        EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin()).z, camera.NearClip, 1e-4f);
        ExpectClose(glm::normalize(ray.Origin() - row.position), ray.Direction(), 1e-4f);
        // ...and passes through the screen point at every depth.
        ASSERT_GT(ray.Direction().z, 0.0f);
        const float distance = -ray.Origin().z / ray.Direction().z;
        ExpectClose(ray.GetPoint(distance), row.hit);
        const glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
        EXPECT_NEAR(back.x, row.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, row.screen.y, 1e-3f);
    }
}

// The matrices a GPU draws with put every point where the camera's own conversions do, for both
// projections, and span the clip range from the near plane to the far one.
TEST_F(PerspectiveCamera, MatricesAgreeWithTheScreenPoints) {
    struct Row {
        std::string name;
        CameraProjection projection;
        glm::vec3 position;
        glm::vec3 degrees;
        Rect viewport;
        glm::vec3 world;
    };
    const Rect full(0, 0, 1, 1);
    const auto ortho = CameraProjection::Orthographic;
    const auto perspective = CameraProjection::Perspective;
    const std::vector<Row> rows = {
        {"orthographic centre", ortho, {0, 0, -10}, {0, 0, 0}, full, {0, 0, 0}},
        {"orthographic corner", ortho, {0, 0, -10}, {0, 0, 0}, full, {10, 5, 3}},
        {"orthographic off-centre, turned", ortho, {2, -1, -10}, {0, 0, 30}, full, {4, 2, 0}},
        {"orthographic viewport",
         ortho,
         {0, 0, -10},
         {0, 0, 0},
         Rect(0.5f, 0.25f, 0.5f, 0.5f),
         {-3, 1, 0}},
        {"orthographic turned round", ortho, {0, 0, 10}, {0, 180, 0}, full, {1, 2, 0}},
        {"perspective centre", perspective, {0, 0, -10}, {0, 0, 0}, full, {0, 0, 0}},
        {"perspective far corner", perspective, {0, 0, -10}, {0, 0, 0}, full, {30, -15, 5}},
        {"perspective tilted", perspective, {0, 10, -10}, {45, 10, 0}, full, {1, 1, 1}},
        {"perspective viewport",
         perspective,
         {0, 0, -10},
         {0, 0, 0},
         Rect(0, 0.5f, 0.5f, 0.5f),
         {-4, 3, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        camera.Projection = row.projection;
        camera.Viewport = row.viewport;
        Pose(row.position, row.degrees);
        const glm::vec3 expected = camera.WorldToScreenPoint(row.world);
        const glm::vec3 drawn = ThroughMatrices(row.world);
        EXPECT_NEAR(drawn.x, expected.x, 1e-2f);
        EXPECT_NEAR(drawn.y, expected.y, 1e-2f);
        EXPECT_GT(drawn.z, -1.0f);
        EXPECT_LT(drawn.z, 1.0f);
        // The near and far planes straight ahead are the ends of the depth range.
        const glm::vec3 forward = camera.GetTransform().Forward();
        EXPECT_NEAR(ThroughMatrices(row.position + forward * camera.NearClip).z, -1.0f, 1e-3f);
        EXPECT_NEAR(ThroughMatrices(row.position + forward * camera.FarClip).z, 1.0f, 1e-3f);
    }
}

TEST_F(PerspectiveCamera, PixelsPerUnitFollowTheDepthOfTheDrawingPlane) {
    // 100 pixels high, 10 units above and below the centre at depth 10.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnitAt(10.0f), 5.0f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnitAt(20.0f), 2.5f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 5.0f);
    Pose({0, 0, -40}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 1.25f);
    // Looking away from the plane: measured at the near plane.
    Pose({0, 0, 10}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), camera.PixelsPerUnitAt(camera.NearClip));
    camera.Projection = CameraProjection::Orthographic;
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 10.0f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnitAt(123.0f), 10.0f);
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

class CameraContent : public testing::RenderFixture {};

// Every field of a camera comes from scene text.
TEST_F(CameraContent, SceneTextSetsEveryField) {
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [{"name": "Eye", "components": [{"type": "engine.render.Camera",
            "Projection": "Perspective", "FieldOfView": 40, "OrthographicSize": 3,
            "NearClip": 0.5, "FarClip": 50, "Viewport": [0, 0.5, 1, 0.5],
            "ClearMode": "Nothing", "BackgroundColor": "#336699", "Depth": 2,
            "CullingMask": 5}]}]})",
        GetEngine().Scenes().ActiveScene(), SceneLoadOptions{"scenes/eye.scene.json", nullptr});
    EXPECT_EQ(result.WarningCount, 0U);
    ASSERT_EQ(result.Roots.size(), 1U);
    const Camera& camera = *result.Roots.front().Get()->GetComponent<Camera>();
    EXPECT_EQ(camera.Projection, CameraProjection::Perspective);
    EXPECT_EQ(camera.FieldOfView, 40.0f);
    EXPECT_EQ(camera.OrthographicSize, 3.0f);
    EXPECT_EQ(camera.NearClip, 0.5f);
    EXPECT_EQ(camera.FarClip, 50.0f);
    EXPECT_EQ(camera.ViewportRect(), glm::vec4(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(camera.ClearMode, CameraClear::Nothing);
    EXPECT_NEAR(camera.BackgroundColor.G, 0.4f, 1e-6f);
    EXPECT_NEAR(camera.BackgroundColor.B, 0.6f, 1e-6f);
    EXPECT_EQ(camera.Depth, 2.0f);
    EXPECT_EQ(camera.CullingMask, 5U);
}

// Two cameras from scene text share the screen. The back one (orthographic, the whole screen)
// clears to black and draws every layer but 3: a red square right of centre. The front one
// (perspective, 90 degrees, the right half) clears nothing and draws only layer 3: a blue square
// at the origin. So the red square shows around the blue one, the blue one lands where the front
// camera's WorldToScreenPoint says, and the back camera leaves the origin black.
TEST_F(CameraContent, ACameraThatClearsNothingDrawsItsLayersOverAnotherInItsViewport) {
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [
          {"name": "Back", "transform": {"position": [0, 0, -10]}, "components": [
            {"type": "engine.render.Camera", "BackgroundColor": "#000000",
             "CullingMask": 4294967287}]},
          {"name": "Front", "transform": {"position": [0, 0, -10]}, "components": [
            {"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 90,
             "Viewport": [0.5, 0, 0.5, 1], "ClearMode": "Nothing", "BackgroundColor": "#FFFFFF",
             "Depth": 1, "CullingMask": 8}]},
          {"name": "Red", "transform": {"position": [5, 0, 0]}, "components": [
            {"type": "engine.render.ShapeRenderer", "Size": [4, 4], "Color": "#FF0000"}]},
          {"name": "Blue", "layer": 3, "components": [
            {"type": "engine.render.ShapeRenderer", "Size": [2, 2], "Color": "#0000FF"}]}]})",
        GetEngine().Scenes().ActiveScene(), SceneLoadOptions{"scenes/two.scene.json", nullptr});
    ASSERT_EQ(result.WarningCount, 0U);
    ASSERT_EQ(result.Roots.size(), 4U);
    const Camera& front = *result.Roots[1].Get()->GetComponent<Camera>();
    Step();

    // The front camera's view: 100 x 100 pixels, the plane at depth 10 ten units either side of
    // its centre, five pixels a unit.
    struct Row {
        const char* name;
        glm::vec3 world;
        Pixel expected;
    };
    const Row rows[] = {
        {"the blue square's centre", {0.0f, 0.0f, 0.0f}, testing::BLUE},
        {"inside the blue square's corner", {0.8f, 0.8f, 0.0f}, testing::BLUE},
        {"the red square around it, left uncleared", {-2.5f, 0.0f, 0.0f}, testing::RED},
        {"beyond the red square", {-6.0f, 0.0f, 0.0f}, testing::BLACK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::vec3 screen = front.WorldToScreenPoint(row.world);
        EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
        EXPECT_EQ(
            target->ReadPixel(static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y)),
            row.expected);
    }
    EXPECT_NEAR(front.WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x, 150.0f, 1e-3f);
    // Through the back camera, world (0, 0) is the screen's centre: layer 3 is not drawn there.
    EXPECT_EQ(At(0.0f, 0.0f), testing::BLACK);
    EXPECT_EQ(At(4.0f, 1.5f), testing::RED);
}

// A perspective camera draws only what lies between its near and far planes: a square before
// the near plane or past the far one leaves the background, one between them shows.
TEST_F(CameraContent, APerspectiveCameraDrawsOnlyBetweenItsNearAndFarPlanes) {
    struct Row {
        const char* name;
        float depth;  // in front of the camera
        Pixel expected;
    };
    const Row rows[] = {
        {"before the near plane", 0.5f, testing::BLACK},
        {"just past the near plane", 1.2f, testing::RED},
        {"in the middle", 10.0f, testing::RED},
        {"just before the far plane", 19.5f, testing::RED},
        {"past the far plane", 21.0f, testing::BLACK},
    };
    const SceneLoadResult result = LoadSceneFromText(
        R"({"objects": [{"name": "Eye", "transform": {"position": [0, 0, -10]}, "components": [
            {"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 90,
             "NearClip": 1, "FarClip": 20, "BackgroundColor": "#000000"}]}]})",
        GetEngine().Scenes().ActiveScene(), SceneLoadOptions{"scenes/eye.scene.json", nullptr});
    ASSERT_EQ(result.WarningCount, 0U);
    const Camera& eye = *result.Roots.front().Get()->GetComponent<Camera>();
    GameObject& square = GameObject::Create("Square");
    square.AddComponent<ShapeRenderer>().Color = Color(1, 0, 0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A tenth of the view's height at its depth, so it covers the screen's centre.
        square.GetComponent<ShapeRenderer>()->Size = glm::vec2(row.depth * 0.2f);
        square.GetTransform().SetPosition({0, 0, row.depth - 10.0f});
        Step();
        const glm::vec3 centre = eye.WorldToScreenPoint(square.GetTransform().Position());
        EXPECT_EQ(
            target->ReadPixel(static_cast<int>(centre.x), HEIGHT - 1 - static_cast<int>(centre.y)),
            row.expected);
    }
}

}  // namespace
}  // namespace engine::render
