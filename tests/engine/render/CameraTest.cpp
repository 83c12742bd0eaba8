/*
 * Checks the camera's conversions between world, viewport and screen space, its rays through
 * screen points, the screen size it works from and the choice of main camera. The conversion tests
 * run tables: a world point is converted to the screen, compared with a pixel position worked out
 * by hand, then sent back through the inverse and met again by a ray. A screen point carries its
 * depth in front of the camera in z, which makes the way back possible. The later tests change
 * which render systems and cameras are live and ask again.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

class CameraConversions : public testing::RenderFixture {};

// The tolerance is absolute and serves pixels and world units alike, leaving room for float
// rounding at coordinates as large as 1280.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraConversions, WorldToScreenAndBackAcrossAspects) {
    struct Row {
        std::string name;
        glm::vec2 screen;
        Rect viewport;
        glm::vec3 cameraPosition;
        glm::vec3 cameraDegrees;
        float size;
        glm::vec3 world;
        glm::vec3 expectedScreen;
    };
    const Rect full(0.0f, 0.0f, 1.0f, 1.0f);
    // The size is half the visible height in world units, and screen y grows upwards. In the
    // moved-camera row 400 pixels cover 2 * 2 units, so a unit is 100 pixels; the point is one
    // unit right of and above the camera, giving 200 + 100 = 300 on both axes at depth 0 - (-5) =
    // 5. The right-half viewport spans pixels 100 to 200, so x = 5 lands on 200. After the half
    // turn the camera's right is world -x, so x = 1 falls left of the middle, at 90.
    const std::vector<Row> rows = {
        {"wide, centre", {200, 100}, full, {0, 0, -10}, {0, 0, 0}, 5, {0, 0, 0}, {100, 50, 10}},
        {"wide, upper right",
         {200, 100},
         full,
         {0, 0, -10},
         {0, 0, 0},
         5,
         {10, 5, 0},
         {200, 100, 10}},
        {"tall, bottom edge",
         {100, 200},
         full,
         {0, 0, -10},
         {0, 0, 0},
         5,
         {2.5f, -5, 3},
         {100, 0, 13}},
        {"square, moved camera",
         {400, 400},
         full,
         {1, 1, -5},
         {0, 0, 0},
         2,
         {2, 2, 0},
         {300, 300, 5}},
        {"phone portrait",
         {720, 1280},
         full,
         {0, 0, -10},
         {0, 0, 0},
         8,
         {-4.5f, 8, 0},
         {0, 1280, 10}},
        {"right-half viewport",
         {200, 100},
         Rect(0.5f, 0, 0.5f, 1),
         {0, 0, -10},
         {0, 0, 0},
         5,
         {5, 0, 0},
         {200, 50, 10}},
        {"camera turned round",
         {200, 100},
         full,
         {0, 0, 10},
         {0, 180, 0},
         5,
         {1, 0, 0},
         {90, 50, 10}},
    };
    // One camera serves all rows, so a row must set every property that another row changes, or
    // the earlier value would leak into it.
    Camera& camera = MakeCamera();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        camera.SetScreenSizeOverride(row.screen);
        camera.Viewport = row.viewport;
        camera.OrthographicSize = row.size;
        camera.GetTransform().SetPosition(row.cameraPosition);
        camera.GetTransform().SetEulerAngles(row.cameraDegrees);

        const glm::vec3 screen = camera.WorldToScreenPoint(row.world);
        ExpectNear(screen, row.expectedScreen);
        ExpectNear(camera.ScreenToWorldPoint(screen), row.world);
        const glm::vec3 viewport = camera.WorldToViewportPoint(row.world);
        ExpectNear(camera.ViewportToWorldPoint(viewport), row.world);

        // The ray through that point starts on the near plane and passes through the world point.
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        ExpectNear(ray.Direction(), camera.GetTransform().Forward());
        EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin()).z, camera.NearClip, 1e-3f);
        // An orthographic ray runs parallel to the depth axis, so the distance from its origin to
        // the point is the point's depth less NearClip.
        ExpectNear(ray.GetPoint(screen.z - camera.NearClip), row.world);
    }
}

// A perspective camera 10 units before the origin with a 90-degree view on a square screen of
// 200 pixels: at depth d the view is 2d units across.
TEST_F(CameraConversions, APerspectiveCameraProjectsTowardsItsPositionAndRaysSpreadFromIt) {
    struct Row {
        std::string name;
        glm::vec3 world;
        glm::vec3 expectedScreen;
    };
    // With this view a point lands 100 * offset / depth pixels from the middle. In the last row
    // the depth is -6 + 10 = 4, so x is 100 - 50 = 50 and y is 100 - 100 = 0.
    const std::vector<Row> rows = {
        {"on the axis", {0, 0, 5}, {100, 100, 15}},
        {"the right edge at depth 10", {10, 0, 0}, {200, 100, 10}},
        {"half way up and right at depth 10", {5, 5, 0}, {150, 150, 10}},
        {"farther away, nearer the middle", {5, 5, 10}, {125, 125, 20}},
        {"below and left", {-2, -4, -6}, {50, 0, 4}},
    };
    Camera& camera = MakeCamera();
    camera.Projection = CameraProjection::Perspective;
    camera.FieldOfView = 90;
    camera.SetScreenSizeOverride({200, 200});
    camera.GetTransform().SetPosition({0, 0, -10});
    // Taken once for all rows, so the projection, field of view, screen size and position have to
    // be set before it.
    const glm::mat4 clip = camera.ProjectionMatrix(camera.Aspect()) * camera.ViewMatrix();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const glm::vec3 screen = camera.WorldToScreenPoint(row.world);
        ExpectNear(screen, row.expectedScreen);
        ExpectNear(camera.ScreenToWorldPoint(screen), row.world);

        // The drawing matrices put the point on the same pixel.
        const glm::vec4 projected = clip * glm::vec4(row.world, 1.0f);
        // Dividing by w gives -1 to 1 across the view, which is moved to 0 to 1 and scaled to 200
        // pixels.
        EXPECT_NEAR((projected.x / projected.w * 0.5f + 0.5f) * 200.0f, screen.x, 1e-2f);
        EXPECT_NEAR((projected.y / projected.w * 0.5f + 0.5f) * 200.0f, screen.y, 1e-2f);

        // The ray starts on the near plane, points away from the camera and meets the point.
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin()).z, camera.NearClip, 1e-3f);
        const glm::vec3 toPoint = row.world - ray.Origin();
        // Rays off the axis are slanted, so depth alone is not the distance along them. The dot
        // product gives the nearest spot on the ray, which equals the point only if the ray passes
        // through it.
        ExpectNear(ray.GetPoint(glm::dot(toPoint, ray.Direction())), row.world);
        ExpectNear(ray.Direction(), glm::normalize(row.world - camera.GetTransform().Position()));
    }
}

TEST_F(CameraConversions, ScreenSizeFollowsTheRenderTarget) {
    Camera& camera = MakeCamera();
    EXPECT_EQ(Screen::Size(), glm::ivec2(WIDTH, HEIGHT));
    EXPECT_EQ(camera.ScreenSize(), glm::vec2(WIDTH, HEIGHT));
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 10.0f);

    // The camera outlives the render system here, and its aspect must follow the fallback size
    // instead of keeping the old 2.0.
    system.reset();
    EXPECT_EQ(Screen::Size(), Screen::FALLBACK_SIZE);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1280.0f / 720.0f);
}

// A second render system is an error, but the screen is its size while it lives, and the first
// one's again once it goes.
TEST_F(CameraConversions, ScreenSizeReturnsToTheFirstSystemWhenASecondGoes) {
    auto second = std::make_unique<RenderSystem>(GetEngine(), OffscreenTarget::Create(30, 40));
    EXPECT_EQ(Screen::Size(), glm::ivec2(30, 40));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "a second render system was made"));
    second.reset();
    EXPECT_EQ(Screen::Size(), glm::ivec2(WIDTH, HEIGHT));
}

TEST_F(CameraConversions, MainIsTheFirstLiveCameraTaggedMain) {
    Camera& untagged = MakeCamera();
    // A live camera without the tag is not taken as a substitute.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera();
    first.GetGameObject().SetTag("MainCamera");
    Camera& second = MakeCamera();
    second.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &first);
    // Disabling the component and deactivating its object, as done to the second camera below,
    // must both take a camera out of the choice.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    static_cast<void>(untagged);
}

}  // namespace
}  // namespace engine::render
