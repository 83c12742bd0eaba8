// The touch router as a finger plays it: touches queued on the input service, the interface's
// event system fed by the UI bridge, a 3D world with two boxes under an orthographic camera.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/input/InputEvent.h"
#include "game/input/InputManager.h"
#include "game/input/InputTypes.h"
#include "tests/game/input/InputFeed.h"

namespace Pim::Inputs {
namespace {

// Writes every call it gets into the story as "<object> <call> <finger>".
class Recorder : public InputReceiver {
public:
    // Not owned. It has to be set before a touch can reach the object, because Note writes through
    // it without a check.
    std::vector<std::string>* Story = nullptr;

    void Select(int touchIndex, const engine::Ray& /*ray*/) override { Note("select", touchIndex); }
    void Drag(int touchIndex, const engine::Ray& /*ray*/) override { Note("drag", touchIndex); }
    void Release(int touchIndex) override { Note("release", touchIndex); }

private:
    void Note(const std::string& call, int finger) {
        Story->push_back(std::string(GetGameObject().Name()) + " " + call + " " +
                         std::to_string(finger));
    }
};

// Screen 1280 x 720 at 72 pixels a unit (orthographic size 5), centred on the world's origin.
// Box A stands at screen (424, 360), box B at (856, 360); the interface's button covers the
// lower-left 100 x 100 pixels.
class TouchRouter : public engine::testing::EngineFixture {
protected:
    // The view is 10 units high over 720 pixels, so 72 pixels a unit. Box A at x = -3 lands at 640
    // - 3 * 72 = 424, and box B at x = 3 lands at 640 + 216 = 856.
    static constexpr glm::vec2 ON_A{424.0F, 360.0F};
    static constexpr glm::vec2 ON_B{856.0F, 360.0F};
    // 240 pixels, or 3.33 units, above the line on which both boxes are centred.
    static constexpr glm::vec2 NOWHERE{640.0F, 600.0F};
    static constexpr glm::vec2 ON_BUTTON{50.0F, 50.0F};

    TouchRouter() {
        // The router's state is static and outlives a test, so it is reset here and again in
        // TearDown; otherwise a held slot or a disabled flag could leak into the next test.
        InputManager::ResetState();
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        // The scene test at the end finds its components by their registered names, so the types
        // have to be known before it loads its text.
        engine::render::RegisterRenderTypes(types);
        engine::physics3d::RegisterPhysics3DTypes(types);
        engine::ui::RegisterUiTypes(types);
        RegisterInputTypes(types);
        GetEngine().AddSystem(*input);
        bridge = std::make_unique<engine::ui::UiInputBridge>(GetEngine());
        world.emplace(GetEngine());

        auto& eye = engine::GameObject::Create("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0.0F, 0.0F, -10.0F});
        eye.AddComponent<engine::render::Camera>().OrthographicSize = 5.0F;

        // The object's name matters: a router on an object with another name does not become the
        // instance.
        engine::GameObject::Create("InputManager").AddComponent<InputManager>();
        a = &MakeBox("A", {-3.0F, 0.0F, 0.0F});
        b = &MakeBox("B", {3.0F, 0.0F, 0.0F});

        events = &engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
        // Keeps one canvas unit equal to one pixel, so the button's size below can be compared
        // directly with touch positions.
        canvas->ScaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        canvas->SetScreenSize({1280.0F, 720.0F});
        auto& buttonObject = engine::GameObject::Create("Button", canvasObject.GetTransform());
        auto& rect = buttonObject.AddComponent<engine::ui::RectTransform>();
        // With both anchors on the same point, SizeDelta is the full size; with the pivot on that
        // corner too, the button spans 0 to 100 on both axes.
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.0F, 0.0F};
        rect.SizeDelta = {100.0F, 100.0F};
        buttonObject.AddComponent<engine::ui::Image>();
        buttonObject.AddComponent<engine::ui::Button>().OnClick.AddListener([this] { ++clicks; });
        // Layout and one frame run before any test body, so the button has its place and the new
        // components have been through a frame before the first touch is queued.
        canvas->UpdateLayout();
        Step();
    }

    void TearDown() override {
        // The base goes first, so anything the objects still change in the static state while
        // being torn down is wiped by the reset after it.
        EngineFixture::TearDown();
        InputManager::ResetState();
    }

    engine::GameObject& MakeBox(const std::string& name, const glm::vec3& position) {
        auto& box = engine::GameObject::Create(name);
        box.GetTransform().SetPosition(position);
        box.AddComponent<engine::physics3d::BoxCollider>();
        box.AddComponent<Recorder>().Story = &story;
        return box;
    }

    testing::CurrentInput input;
    std::unique_ptr<engine::ui::UiInputBridge> bridge;
    // Optional, so that it can be built in the constructor's body, after the types are registered
    // and the input system is added. Members are destroyed in reverse order, so the world and the
    // bridge go before the input.
    std::optional<engine::physics3d::PhysicsWorld> world;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    std::vector<std::string> story;
    int clicks = 0;
};

TEST_F(TouchRouter, EachFingerGetsItsOwnSelectDragsAndRelease) {
    input->QueueTouchDown(0, ON_A);
    input->QueueTouchDown(1, NOWHERE);  // grabs nothing
    Step();
    EXPECT_EQ(InputManager::Selected(0), a);
    EXPECT_EQ(InputManager::Selected(1), nullptr);
    input->QueueTouchMove(0, ON_A + glm::vec2(5.0F, 0.0F));
    input->QueueTouchMove(1, ON_B);  // sliding onto B does not grab it
    Step();
    input->QueueTouchDown(2, ON_B);
    Step();
    input->QueueTouchUp(0, ON_A);
    input->QueueTouchMove(2, ON_B + glm::vec2(0.0F, 20.0F));
    Step();
    input->QueueTouchUp(2, ON_B);
    // Finger 1 grabbed nothing when it went down, so neither its slide onto B nor its release
    // there adds to the story.
    input->QueueTouchUp(1, ON_B);
    Step();
    const std::vector<std::string> expected = {
        "A select 0",  "A drag 0",    // frame 2
        "A drag 0",    "B select 2",  // frame 3: A's finger stood still
        "A release 0", "B drag 2",    // frame 4: releases come first
        "B release 2"};
    EXPECT_EQ(story, expected);
    // Goes over every slot, not just the three fingers used, so a stale pointer anywhere shows up.
    for (int finger = 0; finger < InputManager::SLOT_COUNT; ++finger) {
        EXPECT_EQ(InputManager::Selected(finger), nullptr) << finger;
    }
}

TEST_F(TouchRouter, AFingerOverTheInterfaceHoldsBackLaterFingersButNotTheirRelease) {
    // Finger 0 starts off the interface, so it does not yet stop finger 1 from grabbing A in the
    // next frame.
    input->QueueTouchDown(0, NOWHERE);
    Step();
    input->QueueTouchDown(1, ON_A);
    Step();
    EXPECT_EQ(story, std::vector<std::string>{"A select 1"});
    input->QueueTouchMove(0, ON_BUTTON);  // the earlier finger slides over the button
    // Finger 1 moves while holding A and would normally drag it. Finger 0 comes earlier in the
    // order and is now over the button, so no drag is delivered.
    input->QueueTouchMove(1, ON_A + glm::vec2(8.0F, 0.0F));
    Step();
    input->QueueTouchDown(2, ON_B);  // routing stops at finger 0: B is not grabbed
    Step();
    input->QueueTouchUp(1, ON_A);
    Step();
    EXPECT_EQ(story, (std::vector<std::string>{"A select 1", "A release 1"}))
        << "no drags and no select past the interface, and the release still arrives";
    EXPECT_EQ(InputManager::Selected(1), nullptr);
    EXPECT_EQ(InputManager::Selected(2), nullptr);

    input->QueueTouchUp(0, ON_BUTTON);
    input->QueueTouchUp(2, ON_B);
    // With both fingers up, these frames let the old touches run out, so the next touch of finger
    // 0 is a new press.
    Step(2);
    input->QueueTouchDown(0, ON_A);
    Step();
    EXPECT_EQ(story.back(), "A select 0") << "the object can be grabbed again";
}

TEST_F(TouchRouter, InputDisabledMidDragStopsDragsButDeliversTheRelease) {
    input->QueueTouchDown(0, ON_A);
    Step();
    input->QueueTouchMove(0, ON_A + glm::vec2(4.0F, 0.0F));
    Step();
    // Taken before input goes off and compared exactly later, so any advance over the three
    // disabled frames would fail the test.
    const float inactive = InputManager::InactiveTime();

    InputManager::SetInputIsDisabled(true);
    EXPECT_FALSE(events->GetGameObject().ActiveSelf()) << "the interface is switched off too";
    // This move leaves no trace: the one drag in the story comes from the move made before input
    // was disabled.
    input->QueueTouchMove(0, ON_A + glm::vec2(12.0F, 0.0F));
    input->QueueTouchDown(1, ON_BUTTON);
    Step();
    input->QueueTouchUp(1, ON_BUTTON);
    Step();
    EXPECT_EQ(clicks, 0) << "buttons do not answer while input is off";
    // The release is queued and delivered while input is still off; without it A would stay in
    // slot 0 and its receiver would never hear that the drag ended.
    input->QueueTouchUp(0, ON_A);
    Step();
    EXPECT_EQ(story, (std::vector<std::string>{"A select 0", "A drag 0", "A release 0"}));
    EXPECT_EQ(InputManager::Selected(0), nullptr);
    EXPECT_EQ(InputManager::InactiveTime(), inactive) << "the idle clock stands still";

    InputManager::SetInputIsDisabled(false);
    EXPECT_TRUE(events->GetGameObject().ActiveSelf());
    input->QueueTouchDown(0, ON_A);
    Step();
    EXPECT_EQ(story.back(), "A select 0") << "grabbed again once input is back";
    input->QueueTouchUp(0, ON_A);
    // Finger 0 lifts in the same frame as finger 1 presses the button, and the click follows when
    // finger 1 comes up. A count of exactly 1 also shows that the press made while input was off
    // did not arrive late.
    input->QueueTouchDown(1, ON_BUTTON);
    Step();
    input->QueueTouchUp(1, ON_BUTTON);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchRouter, TheMouseGrabsDragsAndReleasesSlotZero) {
    // The pointer is moved before the button goes down, so the press lands on B.
    input->QueueMousePosition(ON_B);
    input->QueueMouseButton(engine::input::MouseButton::Left, true);
    Step();
    EXPECT_EQ(InputManager::Selected(0), b);
    input->QueueMousePosition(ON_B + glm::vec2(30.0F, 0.0F));
    Step();
    input->QueueMouseButton(engine::input::MouseButton::Left, false);
    // The release is delivered in the first of these two frames, and that frame already counts as
    // idle, so the clock reads two frame lengths.
    Step(2);
    EXPECT_EQ(story, (std::vector<std::string>{"B select 0", "B drag 0", "B release 0"}));
    EXPECT_EQ(InputManager::Selected(0), nullptr);
    EXPECT_EQ(InputManager::InactiveTime(), static_cast<float>(FrameSeconds()) * 2.0F)
        << "idle since the frame the button came up";
}

TEST_F(TouchRouter, DeliveryReachesEnabledReceiversUpTheTreeNearestFirst) {
    // B becomes the child of a holder with a receiver of its own; B's second receiver is off.
    auto& holder = engine::GameObject::Create("Holder");
    holder.AddComponent<Recorder>().Story = &story;
    // The holder is left where it was created, without a position of its own, so B still lies
    // under ON_B after the change of parent.
    b->GetTransform().SetParent(&holder.GetTransform());
    auto& off = b->AddComponent<Recorder>();
    off.Story = &story;
    // Were this receiver called, the story would hold a second "B select 0" and "B release 0".
    off.SetEnabled(false);
    // A scene event on B, as content wires it.
    auto& event = b->AddComponent<InputEvent>();
    int selects = 0;
    int releases = 0;
    event.OnSelect.AddListener([&] { ++selects; });
    event.OnRelease.AddListener([&] { ++releases; });
    // A lies on a layer touches do not reach.
    a->SetLayer(5);
    // One bit for each layer: every bit is set except bit 5, so A is skipped while B, whose layer
    // is unchanged, can still be touched.
    InputManager::Instance()->TouchLayers = ~(1U << 5U);

    input->QueueTouchDown(0, ON_B);
    input->QueueTouchDown(1, ON_A);
    Step();
    input->QueueTouchUp(0, ON_B);
    input->QueueTouchUp(1, ON_A);
    Step();
    // B comes before its holder in both calls, and finger 1 on A adds nothing.
    EXPECT_EQ(story, (std::vector<std::string>{"B select 0", "Holder select 0", "B release 0",
                                               "Holder release 0"}));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(TouchRouter, ContentNamesTheRouterAndTheEventReceiver) {
    const engine::SceneLoadResult result = engine::LoadSceneFromText(
        R"({"objects": [{"name": "Crate", "components": [
              {"type": "Pim.Inputs.InputEvent", "OnSelect": [], "OnDrag": [], "OnRelease": []}]},
            {"name": "Router", "components": [
              {"type": "Pim.Inputs.InputManager", "TouchLayers": 6}]}]})",
        GetEngine().Scenes().ActiveScene(),
        engine::SceneLoadOptions{"scenes/t.scene.json", nullptr});
    // No warnings means that both type names and the fields given for them were recognised.
    EXPECT_EQ(result.WarningCount, 0U);
    ASSERT_EQ(result.Roots.size(), 2U);
    // The mask 6 is binary 110: layers 1 and 2.
    EXPECT_EQ(result.Roots[1]->GetComponent<InputManager>()->TouchLayers, 6U);
    EXPECT_NE(InputManager::Instance(), result.Roots[1]->GetComponent<InputManager>())
        << "only the object named InputManager routes";
}

}  // namespace
}  // namespace Pim::Inputs
