/*
 * Draws small scenes into an offscreen target and compares single pixels with colours worked out
 * by hand. The usual path is to make a camera, add renderers, call Step to render a frame, then
 * probe it by world position with At or by column and row with ReadPixel. The default view puts
 * world (0, 0) at column 100, row 50, with ten pixels to a unit and rows counted downwards, so (x,
 * y) lands near column 100 + 10x, row 50 - 10y. Probes keep a little off the edges so that
 * rounding there cannot decide a result.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/render/DrawCache.h"
#include "engine/render/IRenderOverlay.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::GREEN;
using testing::RED;

// Adds nothing to the fixture; it gives these tests a suite name of their own. GoogleTest builds a
// new fixture object for each test, so no scene carries over from one to the next.
class OffscreenDraw : public testing::RenderFixture {};

TEST_F(OffscreenDraw, RedRectLandsWhereTheCameraSeesIt) {
    MakeCamera();
    MakeRect("Red", {2.0f, 1.0f, 0.0f}, Color::Red());
    Step();

    EXPECT_EQ(At(2.0f, 1.0f), RED);
    // Just inside each edge of the 1 x 1 rect (columns 115..124, rows 35..44) and just outside.
    EXPECT_EQ(target->ReadPixel(115, 35), RED);
    EXPECT_EQ(target->ReadPixel(124, 44), RED);
    EXPECT_EQ(target->ReadPixel(113, 40), BLACK);
    EXPECT_EQ(target->ReadPixel(126, 40), BLACK);
    EXPECT_EQ(target->ReadPixel(120, 33), BLACK);
    EXPECT_EQ(target->ReadPixel(120, 46), BLACK);
    EXPECT_EQ(system->DrawnCount(), 1);
}

// Red spans x -1..1 and green -0.5..1.5, so they overlap over -0.5..1. The camera looks along +z,
// which makes the smaller z the nearer one. Sorting order is compared first, then depth, then
// place in the scene.
TEST_F(OffscreenDraw, OverlapsDrawBackToFront) {
    struct Row {
        std::string name;
        float redZ;
        int redOrder;
        float greenZ;
        int greenOrder;
        Pixel expected;
    };
    const std::vector<Row> rows = {
        {"nearer red on top", 0.0f, 0, 1.0f, 0, RED},
        {"nearer green on top", 1.0f, 0, 0.0f, 0, GREEN},
        {"higher order beats depth", 1.0f, 1, 0.0f, 0, RED},
        {"lower order loses though nearer", 0.0f, -1, 1.0f, 0, GREEN},
        {"equal: later in scene on top", 0.0f, 0, 0.0f, 0, GREEN},
    };
    MakeCamera();
    ShapeRenderer& red = MakeRect("Red", {0.0f, 0.0f, 0.0f}, Color::Red(), {2.0f, 2.0f});
    ShapeRenderer& green = MakeRect("Green", {0.5f, 0.0f, 0.0f}, Color::Green(), {2.0f, 2.0f});
    // The same two rects serve every row, so each row sets both positions and both orders; a value
    // left out would leak in from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        red.GetTransform().SetPosition({0.0f, 0.0f, row.redZ});
        red.SortingOrder = row.redOrder;
        green.GetTransform().SetPosition({0.5f, 0.0f, row.greenZ});
        green.SortingOrder = row.greenOrder;
        Step();
        // x = 0.6 lies inside the overlap, so this pixel shows which rect was drawn last.
        EXPECT_EQ(At(0.6f, 0.0f), row.expected);
        // Outside the overlap each shows its own colour.
        EXPECT_EQ(At(-0.8f, 0.0f), RED);
        EXPECT_EQ(At(1.3f, 0.0f), GREEN);
    }
}

TEST_F(OffscreenDraw, TintMultipliesColourAndMaterial) {
    MakeCamera();
    ShapeRenderer& shape = MakeRect("Tinted", {0.0f, 0.0f, 0.0f}, Color(1.0f, 0.5f, 1.0f));
    shape.Material().SetMainColor(Color(0.5f, 1.0f, 0.0f));
    Step();
    // Per channel: 1 x 0.5, 0.5 x 1 and 1 x 0 give 0.5, 0.5 and 0. Half of 255 is 127.5, which is
    // stored as 128.
    EXPECT_EQ(At(0.0f, 0.0f), (Pixel{128, 128, 0, 255}));

    // Half transparent white over the black background comes out mid grey.
    shape.Color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    // Back to white, so that the shape's own alpha is the only thing left that changes the result.
    shape.Material().SetMainColor(Color::White());
    Step();
    const Pixel blended = At(0.0f, 0.0f);
    // 0.5 x 255 + 0.5 x 0 = 127.5; the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(blended.R, 128, 2);
    EXPECT_NEAR(blended.G, 128, 2);
}

TEST_F(OffscreenDraw, OnlyLiveRenderersOnCulledLayersWithinClipRangeDraw) {
    struct Row {
        std::string name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(ShapeRenderer&, Camera&);
        Pixel expected;
    };
    const std::vector<Row> rows = {
        {"drawn as made", [](ShapeRenderer&, Camera&) {}, RED},
        {"renderer disabled", [](ShapeRenderer& s, Camera&) { s.SetEnabled(false); }, BLACK},
        {"object inactive", [](ShapeRenderer& s, Camera&) { s.GetGameObject().SetActive(false); },
         BLACK},
        {"layer culled",
         [](ShapeRenderer& s, Camera& c) {
             s.GetGameObject().SetLayer(5);
             // Every bit set but bit 5, so the camera skips just the layer the shape was moved to.
             c.CullingMask = ~(1U << 5);
         },
         BLACK},
        {"behind the camera",
         [](ShapeRenderer& s, Camera&) {
             // The camera sits at z = -10, so this is ten units behind it.
             s.GetTransform().SetPosition({0, 0, -20});
         },
         BLACK},
        {"beyond the far clip",
         [](ShapeRenderer& s, Camera& c) {
             // Depth is measured from the camera: 50 - (-10) = 60, past the far clip of 40.
             s.GetTransform().SetPosition({0, 0, 50});
             c.FarClip = 40.0f;
         },
         BLACK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Camera& camera = MakeCamera();
        ShapeRenderer& shape = MakeRect("Shape", {0.0f, 0.0f, 0.0f}, Color::Red());
        row.change(shape, camera);
        Step();
        EXPECT_EQ(At(0.0f, 0.0f), row.expected);
        // Both objects go before the next row. A red rect left at the origin would show through in
        // the rows that expect black, and a second camera would draw over the first.
        DestroyImmediate(camera.GetGameObject());
        DestroyImmediate(shape.GetGameObject());
    }
}

TEST_F(OffscreenDraw, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera& back = MakeCamera();
    back.BackgroundColor = Color::Blue();
    Camera& front = MakeCamera({100.0f, 0.0f, -10.0f});
    // The higher depth draws later, so this camera's green clear covers the blue in its half. In
    // the other order the blue would fill the whole target.
    front.Depth = 1.0f;
    // The right half is columns 100..199. That makes the view 100 x 100 pixels, with its centre at
    // column 150, row 50.
    front.Viewport = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    front.BackgroundColor = Color::Green();
    // The second camera sees a rect at its own centre, in the middle of the right half.
    MakeRect("Seen by front", {100.0f, 0.0f, 0.0f}, Color::Red());
    Step();
    EXPECT_EQ(target->ReadPixel(10, 50), BLUE);
    EXPECT_EQ(target->ReadPixel(110, 10), GREEN);
    EXPECT_EQ(target->ReadPixel(150, 50), RED);
}

TEST_F(OffscreenDraw, CircleAndPolygonFillTheirOutlines) {
    MakeCamera();
    ShapeRenderer& circle = MakeRect("Circle", {-5.0f, 0.0f, 0.0f}, Color::Red(), {4.0f, 4.0f});
    circle.Shape = ShapeKind::Circle;
    ShapeRenderer& triangle = MakeRect("Triangle", {5.0f, 0.0f, 0.0f}, Color::Green());
    triangle.Shape = ShapeKind::Polygon;
    // Points are relative to the object, so the corners land at (3, -2), (7, -2) and (3, 2). The
    // slanted edge is the line x + y = 5: the probe at (3.5, 1) sums to 4.5 and is inside, the one
    // at (6.5, 1) sums to 7.5 and is outside.
    triangle.Points = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {-2.0f, 2.0f}};
    // A square turned 45 degrees about z: a diamond whose tips reach 1.41 units out.
    ShapeRenderer& diamond = MakeRect("Diamond", {0.0f, -3.0f, 0.0f}, Color::Blue(), {2.0f, 2.0f});
    diamond.GetTransform().SetEulerAngles({0.0f, 0.0f, 45.0f});
    Step();
    // 1.3 above the diamond's centre: beyond the unturned square's edge at 1 but short of the tip
    // at 1.41, so it is blue only if the rotation was applied.
    EXPECT_EQ(At(0.0f, -1.7f), BLUE);
    EXPECT_EQ(At(1.2f, -3.0f), BLUE);
    EXPECT_EQ(At(0.85f, -2.15f), BLACK);  // the unturned square's corner
    EXPECT_EQ(At(-5.0f, 1.8f), RED);
    // The offset from the centre is (-1.7, 1.7), a distance of about 2.4 against a radius of 2.
    EXPECT_EQ(At(-6.7f, 1.7f), BLACK);  // inside the square, outside the circle
    EXPECT_EQ(At(3.5f, 1.0f), GREEN);
    EXPECT_EQ(At(6.5f, 1.0f), BLACK);  // beyond the slanted edge
}

TEST_F(OffscreenDraw, TextPutsGlyphPixelsInsideItsLine) {
    MakeCamera();
    GameObject& object = GameObject::Create("Label");
    object.GetTransform().SetPosition({-5.0f, 2.0f, 0.0f});
    TextRenderer& text = object.AddComponent<TextRenderer>();
    text.Text = "Pim";
    text.FontSize = 2.0f;
    text.Color = Color::Yellow();
    Step();

    // A line 20 pixels high centred on column 50, row 30.
    int lit = 0;
    int litOutside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Pixel pixel = target->ReadPixel(x, y);
            // Loose bounds count smoothed glyph edges as yellow too, as long as they are bright
            // enough. The test asks only for enough lit pixels in the right box, not for exact
            // letter shapes.
            if (pixel.R > 100 && pixel.G > 100 && pixel.B < 50) {
                const bool inside = x >= 25 && x <= 75 && y >= 20 && y <= 40;
                (inside ? lit : litOutside) += 1;
            }
        }
    }
    EXPECT_GT(lit, 30);
    EXPECT_EQ(litOutside, 0);
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(OffscreenDraw, SpriteLoadsFromContentRootAndIsTinted) {
    engine::testing::TempFolder content("pim-render");
    {
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        // Opaque white, so the tint alone decides the colour that reaches the target.
        SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(image, (content.Path() / "white.png").string().c_str()), 0);
        SDL_FreeSurface(image);
    }
    // The fixture's system is replaced by one whose content root is the temporary folder. The old
    // one is destroyed first, so two systems are never alive on the engine together.
    system.reset();
    auto offscreen = OffscreenTarget::Create(WIDTH, HEIGHT);
    // Taken before the move below, which leaves offscreen empty. The system owns the target from
    // then on and this pointer only observes it.
    target = offscreen.get();
    RenderSettings settings;
    settings.ContentRoot = content.Path();
    system = std::make_unique<RenderSystem>(GetEngine(), std::move(offscreen), settings);

    MakeCamera();
    GameObject& object = GameObject::Create("Sprite");
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.Sprite = "white.png";
    // The image is 4 x 2 pixels, so the sprite spans x -2..2 and y -1..1; the probes sit 0.1
    // inside and 0.2 outside those edges.
    sprite.PixelsPerUnit = 1.0f;  // 4 x 2 world units
    sprite.Color = Color::Blue();
    // A sprite with no file of its own takes its material's main texture.
    GameObject& fromMaterial = GameObject::Create("From material");
    fromMaterial.GetTransform().SetPosition({-6.0f, 0.0f, 0.0f});
    SpriteRenderer& materialSprite = fromMaterial.AddComponent<SpriteRenderer>();
    materialSprite.Size = {1.0f, 1.0f};
    materialSprite.Material().SetTexture(Material::MAIN_TEXTURE, "white.png");
    materialSprite.Material().SetMainColor(Color::Green());
    GameObject& missing = GameObject::Create("Missing");
    missing.AddComponent<SpriteRenderer>().Sprite = "no-such.png";
    // Two frames, so that a warning logged on each draw would be counted twice below.
    Step(2);

    EXPECT_EQ(At(1.9f, 0.9f), BLUE);
    EXPECT_EQ(At(-1.9f, -0.9f), BLUE);
    EXPECT_EQ(At(2.2f, 0.0f), BLACK);
    EXPECT_EQ(At(0.0f, 1.2f), BLACK);
    EXPECT_EQ(At(-6.0f, 0.0f), GREEN);
    EXPECT_EQ(At(-6.0f, 0.7f), BLACK);
    // One warning for the missing file, however many frames draw it.
    EXPECT_EQ(LogSink().Count(LogLevel::Warning), 1U);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "no-such.png"));
}

TEST_F(OffscreenDraw, MeshDrawsProjectedSideOnWithNearFacesOnTop) {
    MakeCamera();
    GameObject& object = GameObject::Create("Mesh");
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    // Two squares of four vertices: a red one at z = 1 listed after a green one at z = 0, so
    // depth, not list order, puts green in front.
    filter.SetVertices({{-1, -1, 0},
                        {1, -1, 0},
                        {1, 1, 0},
                        {-1, 1, 0},
                        {-2, -2, 1},
                        {2, -2, 1},
                        {2, 2, 1},
                        {-2, 2, 1}});
    filter.SetColors({Color::Green(), Color::Green(), Color::Green(), Color::Green(), Color::Red(),
                      Color::Red(), Color::Red(), Color::Red()});
    // Each square is two triangles sharing a diagonal, 0-2 for the green one and 4-6 for the red.
    filter.SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    object.AddComponent<MeshRenderer>();
    object.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(At(3.0f, 0.0f), GREEN);
    // With the object at x = 3, green covers 2..4 and red 1..5, so this point lies on red alone.
    EXPECT_EQ(At(4.5f, 1.5f), RED);
    EXPECT_EQ(At(5.5f, 0.0f), BLACK);
}

TEST_F(OffscreenDraw, LinesKeepTheirWidthInWorldOrLocalSpace) {
    MakeCamera();
    GameObject& object = GameObject::Create("Line");
    object.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
    // World-space points must ignore this transform. Were it applied, the bar at y = 2 would land
    // at 2 x 2 - 3 = 1 and the first probe would miss it.
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    LineRenderer& line = object.AddComponent<LineRenderer>();
    // An L: across from (-6, 2) to (6, 2), then down to (6, -2); one unit wide.
    line.Positions = {{-6.0f, 2.0f, 0.0f}, {6.0f, 2.0f, 0.0f}, {6.0f, -2.0f, 0.0f}};
    line.Width = 1.0f;
    line.Color = Color::Green();
    Step();
    // The bar is centred on y = 2 and reaches half a width each way, 1.5..2.5.
    EXPECT_EQ(At(0.0f, 2.3f), GREEN);
    EXPECT_EQ(At(0.0f, 2.7f), BLACK);
    EXPECT_EQ(At(6.3f, 0.0f), GREEN);
    EXPECT_EQ(At(5.0f, 0.0f), BLACK);

    // Local points follow the transform (scale 2, moved down 3); the width stays one unit.
    line.UseWorldSpace = false;
    // The ends land at (-4, -3) and (4, -3), and the line covers y -3.5..-2.5. If the scale also
    // doubled the width it would reach y = -2, and the probe at -2.3 would be green.
    line.Positions = {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    Step();
    EXPECT_EQ(At(-3.5f, -3.0f), GREEN);
    EXPECT_EQ(At(0.0f, -2.7f), GREEN);
    EXPECT_EQ(At(0.0f, -2.3f), BLACK);
    // The line ends at x = 4 without a cap; one of half the width would reach 4.5.
    EXPECT_EQ(At(4.3f, -3.0f), BLACK);
    // The first line ran through here, so black shows that the new points replaced the old.
    EXPECT_EQ(At(0.0f, 2.0f), BLACK);
}

TEST_F(OffscreenDraw, SavedPngReadsBackTheSamePixels) {
    MakeCamera();
    MakeRect("Red", {2.0f, 1.0f, 0.0f}, Color::Red());
    MakeRect("Green", {-3.0f, -2.0f, 0.0f}, Color::Green(), {2.0f, 1.0f});
    Step();
    engine::testing::TempFolder folder("pim-render");
    const std::filesystem::path file = folder.Path() / "frame.png";
    ASSERT_TRUE(system->SaveScreenshot(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader picks a pixel format to suit the file. RGBA32 fixes the byte order as R, G, B, A,
    // which the indexing below relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, WIDTH);
    EXPECT_EQ(image->h, HEIGHT);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // Rows are stepped by pitch, in bytes, because a surface may pad them beyond width x
            // 4.
            const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
            const Pixel read{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
            // Counted rather than expected one by one, so a bad image gives one failure and not up
            // to 20,000.
            differing += read == target->ReadPixel(x, y) ? 0 : 1;
        }
    }
    SDL_FreeSurface(image);
    EXPECT_EQ(differing, 0);
    // Two equally blank images would also match, so the frame itself must hold both rects.
    EXPECT_EQ(At(2.0f, 1.0f), RED);
    EXPECT_EQ(At(-3.0f, -2.0f), GREEN);
}

TEST_F(OffscreenDraw, SameFrameDrawsIntoAnotherTargetAtItsSize) {
    MakeCamera();
    MakeRect("Red", {2.0f, 1.0f, 0.0f}, Color::Red());
    // Twice the size and a square aspect: the height still spans 10 units, now 20 px each.
    auto other = OffscreenTarget::Create(200, 200);
    ASSERT_TRUE(other);
    // No Step is needed: DrawTo renders the scene as it stands into the given target.
    system->DrawTo(*other);
    EXPECT_EQ(other->ReadPixel(100 + 40, 100 - 20), RED);
    // The rect is 20 pixels wide here, ten either side of column 140, so 152 is just outside.
    EXPECT_EQ(other->ReadPixel(100 + 40 + 12, 100 - 20), BLACK);
    // The screen size goes back to the system's own target afterwards.
    EXPECT_EQ(system->ScreenSize(), glm::ivec2(WIDTH, HEIGHT));
}

TEST_F(OffscreenDraw, OverlaysDrawAfterEveryCamera) {
    struct Corner final : IRenderOverlay {
        void DrawOverlay(RenderTarget& into) override {
            // The upper-left 10 x 10 pixels, in pixels from the lower-left corner.
            const float top = static_cast<float>(into.Size().y);
            QuadBatch& batch = into.Cache().Batch();
            // The projection maps one unit to one pixel with y upwards, while ReadPixel counts
            // rows from the top. The quad at y top - 10..top is therefore rows 0..9.
            batch.Begin(glm::ortho(0.0f, static_cast<float>(into.Size().x), 0.0f, top));
            batch.AddQuad(*into.Cache().Program("sprite"), 0, nullptr,
                          {glm::vec3(0.0f, top - 10.0f, 0.0f), glm::vec3(10.0f, top - 10.0f, 0.0f),
                           glm::vec3(10.0f, top, 0.0f), glm::vec3(0.0f, top, 0.0f)},
                          {0, 0, 255, 255}, {0.0f, 0.0f}, {1.0f, 1.0f});
            batch.Flush();
        }
    } overlay;
    MakeCamera();
    // Covers x -10..-9 and y 4..5, the same corner pixels as the overlay, so the probe is blue
    // only if the overlay drew after the camera.
    MakeRect("Under the overlay", {-9.5f, 4.5f, 0.0f}, Color::Red());
    system->AddOverlay(overlay);
    Step();
    EXPECT_EQ(target->ReadPixel(5, 5), BLUE);
    // With the overlay gone the next frame shows the red rect, which proves it was underneath all
    // along.
    system->RemoveOverlay(overlay);
    Step();
    EXPECT_EQ(target->ReadPixel(5, 5), RED);
}

}  // namespace
}  // namespace engine::render
