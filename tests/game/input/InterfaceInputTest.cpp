// The interface side of touches, built from scene text as content gives it: the full-screen input
// layer that hands presses on nothing to its pointer control, the forwarder in front of it, and
// the press-and-hold button, as stories of frames (1/60 s each, the real clock one frame a step).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/input/InputTypes.h"
#include "game/input/PressAndHoldButton.h"
#include "game/input/UiInputManager.h"

namespace Pim {
namespace {

// The pointer control beside the input layer: writes what reaches it.
class PointerLog : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler {
public:
    PIM_REFLECTABLE(PointerLog);
    // Static because the scene loader creates the component, which leaves the test no chance to
    // hand it a list. The fixture sets it before any scene is loaded, and both handlers rely on it
    // being set.
    static inline std::vector<std::string>* Story = nullptr;
    void OnPointerDown(const engine::ui::PointerEventData& event) override {
        Story->push_back("down " + std::to_string(event.PointerId));
    }
    void OnPointerUp(const engine::ui::PointerEventData& event) override {
        Story->push_back("up " + std::to_string(event.PointerId));
    }
};
// Gives the class the name by which the scene text below asks for it.
PIM_REFLECT(PointerLog, "Test.PointerLog");

// Screen 1280 x 720; the camera shows a box at world (3, 0), screen (856, 360). The input layer
// covers the screen; a forwarder covers the lower-left 200 x 200 pixels.
class InterfaceInput : public engine::testing::EngineFixture {
protected:
    // Everything here has to be in place before Load: the types so that the scene text can name
    // them, the story so that the log has somewhere to write, and the physics world so that the
    // box can be hit.
    InterfaceInput() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::render::RegisterRenderTypes(types);
        engine::physics3d::RegisterPhysics3DTypes(types);
        engine::physics3d::RegisterPhysics3DPointerTypes(types);
        engine::ui::RegisterUiTypes(types);
        Inputs::RegisterInputTypes(types);
        types.Register<PointerLog>();
        PointerLog::Story = &story;
        world.emplace(GetEngine());
    }
    void TearDown() override {
        // The base goes first, so the log still has its list while the scene is being taken down.
        EngineFixture::TearDown();
        PointerLog::Story = nullptr;
    }

    void Load(const std::string& objects) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/input.scene.json", nullptr});
        EXPECT_EQ(result.WarningCount, 0U);
        // The canvases get their size by hand and are laid out at once, so that the rectangles are
        // known before the first press. The step after it lets the components start.
        for (engine::ui::Canvas* canvas : engine::FindObjectsOfType<engine::ui::Canvas>()) {
            canvas->SetScreenSize({1280.0F, 720.0F});
            canvas->UpdateLayout();
        }
        Step();
    }
    // Goes straight to the event system and not through an input service. Each call is either a
    // press or a release, never both, so a tap takes two calls with the same pointer number.
    static void Press(int pointer, glm::vec2 at, bool down) {
        engine::ui::EventSystem::Current().Process({pointer, at, down, !down});
    }

    std::optional<engine::physics3d::PhysicsWorld> world;
    std::vector<std::string> story;
};

// Objects only, without enclosing brackets or a final comma; a test appends its own objects
// starting with a comma. The box's pixel follows from 72 pixels a unit: 640 + 3 * 72 = 856.
constexpr const char* CAMERA_AND_BOX = R"(
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "engine.render.Camera", "OrthographicSize": 5},
                  {"type": "engine.physics3d.PhysicsRaycaster"}]},
  {"name": "Box", "transform": {"position": [3, 0, 0]},
   "components": [{"type": "engine.physics3d.BoxCollider"}]},
  {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]})";

// The canvas covers the whole screen with an image of zero alpha, which still has to catch
// presses. Both it and the corner forward to the same layer, so the control must hear of a press
// once, whichever of the two was struck.
TEST_F(InterfaceInput, PressesOnNothingReachTheControlAndEveryReleaseDoes) {
    Load(std::string(CAMERA_AND_BOX) + R"(,
      {"name": "Layer", "components": [{"type": "Pim.InputManager"}, {"type": "Test.PointerLog"}],
       "children": [{"name": "Canvas", "components": [
         {"type": "engine.ui.Canvas"},
         {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1]},
         {"type": "engine.ui.Image", "Color": "#00000000"},
         {"type": "Pim.PointerEventForwarder", "ForwardTo": {"ref": "Layer:Pim.InputManager"}}],
         "children": [{"name": "Corner", "components": [
           {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
            "Pivot": [0, 0], "SizeDelta": [200, 200]},
           {"type": "engine.ui.Image"},
           {"type": "Pim.PointerEventForwarder",
            "ForwardTo": {"ref": "Layer:Pim.InputManager"}}]}]}]})");
    UiInputManager* layer = UiInputManager::Instance();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->JoystickController(), nullptr);
    // The scene text gives the canvas no camera, so finding the main camera here shows that it was
    // filled in during start-up.
    EXPECT_EQ(engine::FindByName("Canvas")->GetComponent<engine::ui::Canvas>()->WorldCamera.Get(),
              engine::FindByName("Eye"));

    // A press on the corner, forwarded; one on the open screen; one on the box's place, which the
    // layer leaves to the 3D object, though its release still goes to the control.
    Press(0, {50.0F, 50.0F}, true);
    Press(0, {50.0F, 50.0F}, false);
    Press(1, {640.0F, 600.0F}, true);
    Press(1, {640.0F, 600.0F}, false);
    Press(2, {856.0F, 360.0F}, true);
    Press(2, {856.0F, 360.0F}, false);
    // Pointer 2 has an "up" and no "down". A control must therefore cope with a release whose
    // press it never saw.
    EXPECT_EQ(story, (std::vector<std::string>{"down 0", "up 0", "down 1", "up 1", "up 2"}));
}

// The label lies over the button with RaycastTarget off, so a press at the centre reaches the
// button beneath it. The first hold ends just short of the required 3 seconds, the second goes
// past them.
TEST_F(InterfaceInput, AHoldFiresOnceAfterItsTimeAndALetGoEarlyResets) {
    Load(std::string(CAMERA_AND_BOX) + R"(,
      {"name": "Canvas", "components": [{"type": "engine.ui.Canvas"}], "children": [
        {"name": "Reset", "components": [
          {"type": "engine.ui.RectTransform", "SizeDelta": [300, 100]},
          {"type": "engine.ui.Image"},
          {"type": "Pim.PressAndHoldButton", "RequiredDuration": 3,
           "TextToBlink": {"ref": "Canvas/Reset/Label:engine.ui.Text"},
           "TextOriginalColor": "#FFFFFF", "BlinkingColor": "#FF0000", "BlinkingDuration": 0.5}],
         "children": [{"name": "Label", "components": [
           {"type": "engine.ui.RectTransform", "SizeDelta": [300, 100]},
           {"type": "engine.ui.Text", "Text": "reset", "RaycastTarget": false}]}]}]})");
    auto* button = engine::FindByName("Reset")->GetComponent<PressAndHoldButton>();
    auto* label = engine::FindByName("Label")->GetComponent<engine::ui::Text>();
    int fired = 0;
    button->OnPressAndHold.AddListener([&] { ++fired; });
    const glm::vec2 centre{640.0F, 360.0F};

    Press(0, centre, true);
    // Half of the 0.5 second blink. White to red keeps R at 1 and lowers G, so a G strictly
    // between 0 and 1 shows a colour on the way.
    StepSeconds(0.25);
    EXPECT_GT(label->Tint.G, 0.0F);
    EXPECT_LT(label->Tint.G, 1.0F) << "the label blinks towards red";
    Press(1, centre, true);  // a second finger does not take the button over
    Press(1, centre, false);
    EXPECT_TRUE(button->IsHeld());
    // 0.25 + 2.65 = 2.9 seconds, so the progress is about 0.967. The tolerance of 0.02 is 0.06
    // seconds of holding, or between three and four frames. The second finger's release must not
    // have restarted the count.
    StepSeconds(2.65);  // 2.9 s held
    EXPECT_NEAR(button->Progress(), 2.9F / 3.0F, 0.02F);
    Press(0, centre, false);
    // With this second the time since the press is 3.9, past the limit. Nothing fires because the
    // release ended the count and put progress and colour back.
    StepSeconds(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(button->Progress(), 0.0F);
    EXPECT_EQ(label->Tint, engine::Color::White());

    Press(0, centre, true);
    // Half a second more than needed, to show that progress stops at 1 and the event is not raised
    // again in the frames that follow.
    StepSeconds(3.5);
    EXPECT_EQ(fired, 1) << "once, however long it is held after";
    EXPECT_EQ(button->Progress(), 1.0F);
    // Letting go after the event must end the hold without raising it a second time.
    Press(0, centre, false);
    Step();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->IsHeld());
}

}  // namespace
}  // namespace Pim
