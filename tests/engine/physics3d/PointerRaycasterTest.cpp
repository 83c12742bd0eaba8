// The pointer reaching 3D objects: a camera with a PhysicsRaycaster, as scene text sets it up,
// hands the UI event system's down, up, click and drag events to the object under the finger.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics3d/pointer/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "tests/engine/physics3d/Physics3DFixture.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::physics3d {
namespace {

// Seen by the camera (orthographic, size 5, at z = -10, on the 1280 x 720 screen the conversions
// assume without a render system) the world's origin is pixel (640, 360), 72 pixels a unit. The
// machine's lid, a 2-unit box around the origin, covers pixels 568..712 in x and 288..432 in y.
constexpr const char* ROOM = R"(
    {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "engine.render.Camera", "OrthographicSize": 5},
        {"type": "engine.physics3d.PhysicsRaycaster", "EventMask": 1, "HitTriggers": false}]},
    {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
    {"name": "Label", "components": [{"type": "engine.ui.Text", "Text": "closed"}]},
    {"name": "Machine", "components": [{"type": "engine.ui.PointerEvents",
        "PointerClick": [{"Target": {"ref": "Label"}, "Component": "engine.ui.Text",
                          "Method": "SetText", "Argument": "open"}]}], "children": [
        {"name": "Lid", "components": [
            {"type": "engine.physics3d.BoxCollider", "Size": [2, 2, 2]}]}]})";

class PointerIn3D : public testing::Physics3DFixture {
protected:
    void SetUp() override {
        roots = Load(ROOM);
        ASSERT_EQ(roots.size(), 4U);
        events = roots[1]->GetComponent<ui::EventSystem>();
        label = roots[2]->GetComponent<ui::Text>();
        machine = roots[3]->GetComponent<ui::PointerEvents>();
        const auto note = [this](const char* what) {
            return [this, what](const ui::PointerEventData& event) {
                story.push_back(std::string(what) + (event.IsDrag ? " drag" : ""));
                last = event;
            };
        };
        machine->PointerDown.AddListener(note("Down"));
        machine->PointerUp.AddListener(note("Up"));
        machine->PointerClick.AddListener(note("Click"));
        machine->BeginDrag.AddListener(note("BeginDrag"));
        machine->Drag.AddListener(note("Drag"));
        machine->EndDrag.AddListener(note("EndDrag"));
        Step();
    }

    void Sample(const glm::vec2& at, bool pressed, bool released) {
        events->Process(ui::PointerSample{0, at, pressed, released});
    }
    void Tap(const glm::vec2& at) {
        Sample(at, true, false);
        Sample(at, false, true);
    }

    std::vector<Ref<GameObject>> roots;
    ui::EventSystem* events = nullptr;
    ui::Text* label = nullptr;
    ui::PointerEvents* machine = nullptr;
    std::vector<std::string> story;
    ui::PointerEventData last;
};

TEST_F(PointerIn3D, ATapOnAColliderClicksTheNearestReceiverAboveIt) {
    Tap({640, 360});
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "Up", "Click"}));
    EXPECT_EQ(label->Value, "open") << "the click's listener from the scene ran";

    story.clear();
    Sample({600, 300}, true, false);
    EXPECT_EQ(story, std::vector<std::string>{"Down"});
    EXPECT_EQ(last.Hovered->Name(), "Lid");
    EXPECT_NEAR(last.WorldPosition.x, -40.0F / 72.0F, 1e-3F);
    EXPECT_NEAR(last.WorldPosition.y, -60.0F / 72.0F, 1e-3F);
    EXPECT_NEAR(last.WorldPosition.z, -1.0F, 1e-3F);
    EXPECT_NEAR(last.WorldNormal.z, -1.0F, 1e-3F);
    EXPECT_FALSE(events->IsPointerOverUI(0)) << "a 3D object is not the interface";
    Sample({600, 300}, false, true);

    story.clear();
    Tap({100, 100});  // empty space
    EXPECT_TRUE(story.empty());
}

TEST_F(PointerIn3D, ADragThatStartsOnTheObjectFollowsTheFingerOffIt) {
    Sample({640, 360}, true, false);
    Sample({700, 360}, false, false);  // past the drag threshold
    Sample({900, 360}, false, false);  // off the lid: the drag stays with it
    Sample({900, 360}, false, true);
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "BeginDrag drag", "Drag drag", "Drag drag",
                                               "Up drag", "EndDrag drag"}));

    // A press that starts off the object never reaches it, even when it slides onto it.
    story.clear();
    Sample({100, 360}, true, false);
    Sample({640, 360}, false, false);
    Sample({640, 360}, false, true);
    EXPECT_TRUE(story.empty());
}

TEST_F(PointerIn3D, TheInterfaceCoversTheWorldAndTheMaskFilters) {
    // A canvas image over the left half of the lid takes the presses there.
    auto& canvas = GameObject::Create("Canvas").AddComponent<ui::Canvas>();
    canvas.ScaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    canvas.SetScreenSize({1280, 720});
    ui::testing::UiFixture::MakeImage("Panel", canvas, {0, 0}, {0, 0}, {620, 720});
    Tap({600, 360});
    EXPECT_TRUE(story.empty());
    Sample({600, 360}, true, false);
    EXPECT_TRUE(events->IsPointerOverUI(0));
    Sample({600, 360}, false, true);
    Tap({680, 360});
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "Up", "Click"}));

    // The raycaster's mask (layer 0 only) and the lid's enabled flag decide the rest.
    story.clear();
    GameObject& lid = machine->GetTransform().GetChild(0).GetGameObject();
    lid.SetLayer(2);
    Tap({680, 360});
    EXPECT_TRUE(story.empty()) << "layer 2 is outside the mask";
    lid.SetLayer(0);
    lid.GetComponent<BoxCollider>()->SetEnabled(false);
    Tap({680, 360});
    EXPECT_TRUE(story.empty()) << "a disabled collider catches nothing";
    lid.GetComponent<BoxCollider>()->SetEnabled(true);
    Tap({680, 360});
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "Up", "Click"}));

    // This camera's raycaster passes through triggers (HitTriggers false in the scene).
    story.clear();
    lid.GetComponent<BoxCollider>()->IsTrigger = true;
    Tap({680, 360});
    EXPECT_TRUE(story.empty()) << "a trigger is passed through";
    roots[0]->GetComponent<PhysicsRaycaster>()->HitTriggers = true;
    Tap({680, 360});
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "Up", "Click"}));

    // A camera that draws into a picture is not looked through.
    story.clear();
    roots[0]->GetComponent<render::Camera>()->TargetTexture = "monitor";
    Tap({680, 360});
    EXPECT_TRUE(story.empty());
}

// A sign standing in the scene (a world-space canvas, 10 units square around x = y = -3, so
// pixels 64..784 across and 0..504 up) and the lid: whichever is nearer along the finger's ray
// takes the tap.
TEST_F(PointerIn3D, ASignInTheSceneTakesTheTapOnlyWhenItStandsBeforeTheObject) {
    const std::vector<Ref<GameObject>> sign = Load(R"(
        {"name": "Sign", "transform": {"position": [-3, -3, -3], "scale": [0.01, 0.01, 0.01]},
         "components": [
            {"type": "engine.ui.Canvas", "RenderMode": "WorldSpace", "ScaleFactor": 1},
            {"type": "engine.ui.RectTransform", "SizeDelta": [1000, 1000]},
            {"type": "engine.ui.Image"},
            {"type": "engine.ui.PointerEvents"}]})");
    ASSERT_EQ(sign.size(), 1U);
    auto& canvas = *sign[0]->GetComponent<ui::Canvas>();
    const auto& camera = *roots[0]->GetComponent<render::Camera>();
    std::vector<std::string> signStory;
    sign[0]->GetComponent<ui::PointerEvents>()->PointerClick.AddListener(
        [&](const ui::PointerEventData&) { signStory.push_back("Click"); });
    const auto look = [&] {
        // What the drawer tells a world-space canvas every frame.
        canvas.SetWorldView(camera.ProjectionMatrix(camera.Aspect()) * camera.ViewMatrix(),
                            {0, 0, 1280, 720});
    };
    look();
    Tap({680, 360});
    EXPECT_EQ(signStory, std::vector<std::string>{"Click"}) << "in front of the lid";
    EXPECT_TRUE(story.empty());

    signStory.clear();
    sign[0]->GetTransform().SetPosition({-3, -3, 3});
    look();
    Tap({680, 360});
    EXPECT_TRUE(signStory.empty()) << "behind the lid";
    EXPECT_EQ(story, (std::vector<std::string>{"Down", "Up", "Click"}));

    story.clear();
    Tap({200, 200});  // beside the lid, the sign behind it is hit
    EXPECT_EQ(signStory, std::vector<std::string>{"Click"});
    EXPECT_TRUE(story.empty());
}

}  // namespace
}  // namespace engine::physics3d
