#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/draw/UiOverlay.h"
#include "tests/engine/ui/UiDrawFixture.h"

namespace engine::ui {
namespace {

// A panel standing in the scene, turned 40 degrees away, 10 units in front of a perspective
// camera: 400 x 300 canvas units at 0.01 world units each. Its red button (200 x 100, in the
// middle: plane pixels 100..300 across, 100..200 up) turns the switch on; a white label sits in
// its upper-left corner, a slider along its bottom (plane pixels 50..350 across, 20..60 up).
std::string PanelScene(const bool hitTesting) {
    return std::string(R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 60,
                   "BackgroundColor": "#000000"}]},
  {"name": "Panel",
   "transform": {"position": [0, 0, 0], "rotation": [0, 40, 0], "scale": [0.01, 0.01, 0.01]},
   "components": [
     {"type": "engine.ui.Canvas", "RenderMode": "WorldSpace", "ScaleFactor": 1,
      "HitTesting": )") +
           (hitTesting ? "true" : "false") + R"(},
     {"type": "engine.ui.RectTransform", "SizeDelta": [400, 300]}],
   "children": [
     {"name": "Button", "components": [
       {"type": "engine.ui.RectTransform", "SizeDelta": [200, 100]},
       {"type": "engine.ui.Image", "Color": "#FF0000"},
       {"type": "engine.ui.Button",
        "OnClick": [{"Target": {"ref": "Panel/Switch"}, "Component": "engine.ui.Toggle",
                     "Method": "SetIsOn", "Argument": true}]}]},
     {"name": "Label", "components": [
       {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1],
        "Pivot": [0, 1], "SizeDelta": [150, 50]},
       {"type": "engine.ui.Text", "Text": "OK", "FontSize": 40, "FontStyle": "Bold",
        "RaycastTarget": false}]},
     {"name": "Volume", "components": [
       {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
        "Pivot": [0, 0], "AnchoredPosition": [50, 20], "SizeDelta": [300, 40]},
       {"type": "engine.ui.Image", "Color": "#00FF00"},
       {"type": "engine.ui.Slider", "MinValue": 0, "MaxValue": 1}]},
     {"name": "Switch", "components": [
       {"type": "engine.ui.RectTransform", "SizeDelta": [1, 1]},
       {"type": "engine.ui.Toggle"}]}
   ]}
]})";
}

class WorldCanvasTest : public testing::UiDrawFixture {
protected:
    WorldCanvasTest() : UiDrawFixture(320, 240) {
        RegisterUiTypes(TypeRegistry::Instance());
        render::RegisterRenderTypes(TypeRegistry::Instance());
    }

    Canvas& LoadPanel(const bool hitTesting) {
        const SceneLoadResult result =
            LoadSceneFromText(PanelScene(hitTesting), GetEngine().Scenes().ActiveScene());
        EXPECT_TRUE(result.Parsed);
        EXPECT_EQ(result.WarningCount, 0U);
        Canvas* canvas = FindObjectOfType<Canvas>();
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }

    // The screen point (pixels, lower-left origin) that shows a point of the panel's plane.
    static glm::vec2 ScreenOf(Canvas& canvas, const glm::vec2& plane) {
        const glm::vec4 world = canvas.PlaneToWorld() * glm::vec4(plane, 0.0F, 1.0F);
        return glm::vec2(render::Camera::Main()->WorldToScreenPoint(glm::vec3(world)));
    }

    render::Pixel PixelAt(const glm::vec2& screen) const {
        return target->ReadPixel(static_cast<int>(screen.x), 239 - static_cast<int>(screen.y));
    }
};

TEST_F(WorldCanvasTest, APointerRayPressesTheButtonWhereThePerspectiveCameraDrewIt) {
    struct Row {
        const char* name;
        glm::vec2 plane;
        bool onButton;
    };
    const Row rows[] = {
        {"inside its near edge", {110, 150}, true},    {"inside its far edge", {290, 150}, true},
        {"just past its far edge", {312, 150}, false}, {"just below it", {200, 88}, false},
        {"inside its top", {200, 192}, true},
    };
    Canvas& canvas = LoadPanel(true);
    Toggle& toggle = *FindObjectOfType<Toggle>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        toggle.SetIsOn(false);
        Step();
        const glm::vec2 screen = ScreenOf(canvas, row.plane);
        const render::Pixel drawn = PixelAt(screen);
        EXPECT_EQ(drawn.R > 200 && drawn.G < 50, row.onButton) << "drawn there";

        Tap(EventSystem::Current(), screen);
        EXPECT_EQ(toggle.IsOn(), row.onButton) << "pressed there";
    }
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(WorldCanvasTest, WithHitTestingOffThePanelIsDrawnButPointersPassThrough) {
    Canvas& canvas = LoadPanel(false);
    Step();
    const glm::vec2 middle = ScreenOf(canvas, {200, 150});
    EXPECT_EQ(PixelAt(middle), (render::Pixel{255, 0, 0, 255}));
    int white = 0;
    for (int row = 0; row < 240; ++row) {
        for (int column = 0; column < 320; ++column) {
            const render::Pixel pixel = target->ReadPixel(column, row);
            white += pixel.R > 200 && pixel.G > 200 && pixel.B > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20) << "the label is drawn on the panel too";

    EXPECT_EQ(EventSystem::Current().Raycast(middle), nullptr);
    Tap(EventSystem::Current(), middle);
    EXPECT_FALSE(FindObjectOfType<Toggle>()->IsOn());

    canvas.HitTesting = true;
    Step();
    Tap(EventSystem::Current(), middle);
    EXPECT_TRUE(FindObjectOfType<Toggle>()->IsOn());
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(WorldCanvasTest, ASliderOnTheTurnedPanelFollowsTheFingerAlongIt) {
    Canvas& canvas = LoadPanel(true);
    Step();
    Slider& slider = *FindObjectOfType<Slider>();
    EventSystem& events = EventSystem::Current();

    // Down a quarter along the track, then moved frame by frame: a few screen pixels are no
    // drag yet; past the drag threshold the value follows the plane point under the finger.
    events.Process(PointerSample{0, ScreenOf(canvas, {125, 40}), true, false});
    EXPECT_NEAR(slider.Value(), 0.25F, 1e-3F);
    struct Row {
        float along;
        float value;
    };
    for (const Row row : {Row{150, 0.25F}, Row{200, 0.5F}, Row{275, 0.75F}}) {
        Step();
        events.Process(PointerSample{0, ScreenOf(canvas, {row.along, 40}), false, false});
        EXPECT_NEAR(slider.Value(), row.value, 1e-3F) << row.along;
    }
    events.Process(PointerSample{0, ScreenOf(canvas, {275, 40}), false, true});
    EXPECT_NEAR(slider.Value(), 0.75F, 1e-3F);
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// A list on the turned panel scrolls by the finger's distance along the panel: dragged up by 100
// plane pixels (ScaleFactor 2, so 50 canvas units), its content moves up by 50 canvas units,
// where the pointer's plane pixels read as world units once flung it to the end of the list.
TEST_F(WorldCanvasTest, AListOnThePanelScrollsByTheFingersDistanceAlongIt) {
    const SceneLoadResult result = LoadSceneFromText(R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 60}]},
  {"name": "Panel",
   "transform": {"rotation": [0, 40, 0], "scale": [0.03, 0.03, 0.03]},
   "components": [
     {"type": "engine.ui.Canvas", "RenderMode": "WorldSpace", "ScaleFactor": 2},
     {"type": "engine.ui.RectTransform", "SizeDelta": [200, 150]},
     {"type": "engine.ui.Image", "Color": "#203040"},
     {"type": "engine.ui.ScrollView", "Horizontal": false, "Content": {"ref": "Panel/Content"}}],
   "children": [
     {"name": "Content", "components": [
       {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1],
        "Pivot": [0.5, 1], "SizeDelta": [0, 600]},
       {"type": "engine.ui.Image", "Color": "#406080"}]}]}
]})",
                                                     GetEngine().Scenes().ActiveScene());
    ASSERT_TRUE(result.Parsed);
    ASSERT_EQ(result.WarningCount, 0U);
    Canvas& canvas = *FindObjectOfType<Canvas>();
    RectTransform& content = *FindByName("Content")->GetComponent<RectTransform>();
    Step();
    EventSystem& events = EventSystem::Current();
    events.Process(PointerSample{0, ScreenOf(canvas, {200, 100}), true, false});
    for (const float up : {20.0F, 60.0F, 100.0F}) {
        Step();
        events.Process(PointerSample{0, ScreenOf(canvas, {200, 100 + up}), false, false});
    }
    events.Process(PointerSample{0, ScreenOf(canvas, {200, 200}), false, true});
    EXPECT_NEAR(content.AnchoredPosition.y, 50.0F, 1.0F);
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// Which camera a panel belongs to: the main one, unless WorldCamera names another; a camera
// whose culling mask leaves out the panel's layer neither draws it nor lets pointers reach it.
// The second camera, nearer the panel, draws over the right half of the screen without clearing
// it; where the main camera would show the button, its background stays.
TEST_F(WorldCanvasTest, APanelIsDrawnAndPressedThroughItsOwnCameraWhenItsLayerIsSeen) {
    struct Row {
        const char* name;
        bool ownCamera;
        bool layerSeen;
    };
    const Row rows[] = {
        {"the main camera", false, true},
        {"the camera it names", true, true},
        {"the main camera, its layer not seen", false, false},
        {"the camera it names, its layer not seen", true, false},
    };
    Canvas& canvas = LoadPanel(true);
    const SceneLoadResult loaded = LoadSceneFromText(R"({"objects": [
  {"name": "Side", "transform": {"position": [0, 0, -6]},
   "components": [{"type": "engine.render.Camera", "Projection": "Perspective",
                   "FieldOfView": 60, "ClearMode": "Nothing", "Viewport": [0.5, 0, 0.5, 1],
                   "Depth": 1}]}]})",
                                                     GetEngine().Scenes().ActiveScene());
    ASSERT_EQ(loaded.WarningCount, 0U);
    canvas.GetGameObject().SetLayer(5);
    render::Camera& side = *FindByName("Side")->GetComponent<render::Camera>();
    render::Camera& main = *render::Camera::Main();
    Toggle& toggle = *FindObjectOfType<Toggle>();
    const glm::vec4 middle = canvas.PlaneToWorld() * glm::vec4(200, 150, 0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        render::Camera& own = row.ownCamera ? side : main;
        render::Camera& other = row.ownCamera ? main : side;
        canvas.WorldCamera = row.ownCamera ? &side.GetGameObject() : nullptr;
        own.CullingMask = row.layerSeen ? 0xFFFFFFFFU : ~(1U << 5U);
        other.CullingMask = 0xFFFFFFFFU;
        toggle.SetIsOn(false);
        Step();

        const glm::vec2 where = glm::vec2(own.WorldToScreenPoint(glm::vec3(middle)));
        const glm::vec2 elsewhere = glm::vec2(other.WorldToScreenPoint(glm::vec3(middle)));
        EXPECT_EQ(PixelAt(where) == (render::Pixel{255, 0, 0, 255}), row.layerSeen);
        EXPECT_NE(PixelAt(elsewhere), (render::Pixel{255, 0, 0, 255}));
        Tap(EventSystem::Current(), elsewhere);
        EXPECT_FALSE(toggle.IsOn()) << "pressed where the other camera would show it";
        Tap(EventSystem::Current(), where);
        EXPECT_EQ(toggle.IsOn(), row.layerSeen);
    }
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// An opaque square (blue, 0.4 units across) on the line of sight to the middle of the button:
// before the panel it hides the button, behind it the button shows.
TEST_F(WorldCanvasTest, TheCameraDrawsThePanelDepthTestedAgainstItsScene) {
    struct Row {
        const char* name;
        float depth;
        render::Pixel middle;
    };
    const Row rows[] = {
        {"a square before the panel hides it", -3, {0, 0, 255, 255}},
        {"a square behind the panel is hidden by it", 3, {255, 0, 0, 255}},
    };
    Canvas& canvas = LoadPanel(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string square = R"({"objects": [{"name": "Square",
            "transform": {"position": [0, 0, )" +
                                   std::to_string(row.depth) +
                                   R"(]}, "components": [
            {"type": "engine.render.MeshFilter",
             "Vertices": [[-0.2, -0.2, 0], [0.2, -0.2, 0], [0.2, 0.2, 0], [-0.2, 0.2, 0]],
             "Colors": ["#0000FF", "#0000FF", "#0000FF", "#0000FF"],
             "Triangles": [0, 1, 2, 0, 2, 3]},
            {"type": "engine.render.MeshRenderer"}]}]})";
        const SceneLoadResult loaded =
            LoadSceneFromText(square, GetEngine().Scenes().ActiveScene());
        ASSERT_EQ(loaded.WarningCount, 0U);
        Step();
        EXPECT_EQ(PixelAt(ScreenOf(canvas, {200, 150})), row.middle);
        DestroyImmediate(*FindByName("Square"));
    }
}

}  // namespace
}  // namespace engine::ui
