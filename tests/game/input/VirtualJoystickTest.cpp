/*
 * Plays a virtual joystick one frame at a time with queued touches and keys, then checks whether
 * its base is shown, the vector it reports, where the knob sits and in which corner the base
 * stands. The fixture builds the canvas, touch area, base and knob, and wires the stick while its
 * object is inactive. Frame then runs the events, an optional pointer-down call and one engine
 * step, and returns the outcome as text.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/VirtualJoystick.h"
#include "tests/game/input/InputFeed.h"

namespace Pim::Inputs {
namespace {

using engine::input::KeyCode;

// A 1280 x 720 overlay canvas at one pixel per unit; the touch area fills it, so its local
// origin is the screen's centre (640, 360). The base (200 x 200) holds the knob.
class Joystick : public engine::testing::EngineFixture {
protected:
    Joystick() {
        GetEngine().AddSystem(*input);
        // Pointer state is static, so a press left over from an earlier test would otherwise count
        // here.
        PlayerInput::ResetPointerState();
        auto& canvasObject = engine::GameObject::Create("Canvas");
        auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
        canvas.ScaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        canvas.SetScreenSize({1280.0F, 720.0F});
        auto& areaObject = engine::GameObject::Create("TouchArea", canvasObject.GetTransform());
        areaObject.AddComponent<engine::ui::RectTransform>().Stretch();
        auto& baseObject = engine::GameObject::Create("Base", areaObject.GetTransform());
        auto& base = baseObject.AddComponent<engine::ui::RectTransform>();
        base.SizeDelta = {200.0F, 200.0F};
        auto& knobObject = engine::GameObject::Create("Knob", baseObject.GetTransform());
        auto& knob = knobObject.AddComponent<engine::ui::RectTransform>();

        auto& stickObject = engine::GameObject::Create("Stick");
        // Kept inactive until the fields below are set: enabling the stick hides its base, and for
        // that it needs Boundary.
        stickObject.SetActive(false);
        stick = &stickObject.AddComponent<VirtualJoystick>();
        stick->Boundary = &base;
        stick->Joystick = &knob;
        stick->Radius = 100.0F;
        stick->LowerLeftMargin = {20.0F, 30.0F};
        // The x margin is negative because the base then hangs from the right edge and has to move
        // left to stay inside.
        stick->LowerRightMargin = {-20.0F, 30.0F};
        stickObject.SetActive(true);
        canvas.UpdateLayout();
        Step();
    }

    bool BaseShown() const { return stick->Boundary->GetGameObject().ActiveSelf(); }

    // One frame: the events, a pointer-down handler call when asked, then the frame.
    std::string Frame(const std::function<void()>& events, bool pointerDown = false) {
        events();
        if (pointerDown) {
            // Takes in the queued touch without letting time pass, so PointerDown finds the new
            // touch; the regular step comes after it.
            input->Advance(0.0);  // the touch area's event system reads the new touch first
            stick->PointerDown();
        }
        Step();
        const glm::vec2 raw = stick->GetRaw();
        char text[64];
        std::snprintf(text, sizeof(text), "%s (%.2f, %.2f)", BaseShown() ? "shown" : "hidden",
                      raw.x, raw.y);
        return text;
    }

    testing::CurrentInput input;
    VirtualJoystick* stick = nullptr;
};

TEST_F(Joystick, PressDragAndReleaseStory) {
    EXPECT_FALSE(BaseShown()) << "hidden when enabled";
    std::vector<std::string> story;
    story.push_back(Frame([&] { input->QueueTouchDown(0, {900, 100}); }, true));
    // 50 pixels right of the press at (900, 100), over a radius of 100, gives 0.50. The next move
    // is 300 pixels above the press and is clamped to 1.00.
    story.push_back(Frame([&] { input->QueueTouchMove(0, {950, 100}); }));
    story.push_back(Frame([&] { input->QueueTouchMove(0, {900, 400}); }));
    story.push_back(Frame([&] { input->QueueTouchUp(0, {900, 400}); }));
    story.push_back(Frame([] {}));
    story.push_back(Frame([] {}));
    const std::vector<std::string> expected = {
        "shown (0.00, 0.00)",  "shown (0.50, 0.00)", "shown (0.00, 1.00)",
        "shown (0.00, 1.00)",  // the ended touch still counts for its frame
        "shown (0.00, 1.00)",  // the pointer is gone: the press ends, the vector stays a frame
        "hidden (0.00, 0.00)",
    };
    EXPECT_EQ(story, expected);
}

TEST_F(Joystick, KnobSitsAtTheBaseCentrePlusTheOffset) {
    Frame([&] { input->QueueTouchDown(0, {900, 100}); }, true);
    Frame([&] { input->QueueTouchMove(0, {930, 140}); });
    // The press at x = 900 is on the right, which puts the base's pivot on its lower-right corner.
    // Its centre is therefore not its local origin and has to be added to the offset (30, 40).
    const glm::vec2 centre = stick->Boundary->Rect().Center();
    const glm::vec3 knob = stick->Joystick->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(knob.x, centre.x + 30.0F);
    EXPECT_FLOAT_EQ(knob.y, centre.y + 40.0F);
}

TEST_F(Joystick, ArrowKeysSteerWithoutATouch) {
    EXPECT_EQ(Frame([&] {
                  input->QueueKey(KeyCode::Right, true);
                  input->QueueKey(KeyCode::Up, true);
              }),
              "shown (0.71, 0.71)");
    // Keys stay down until they are queued as released. Right and Up are still held, so Left
    // cancels Right and only Up remains, at full length.
    EXPECT_EQ(Frame([&] { input->QueueKey(KeyCode::Left, true); }), "shown (0.00, 1.00)");
    // Letting go of the keys hides the stick in the same frame, while an ended touch lingers for
    // some frames in the press story.
    EXPECT_EQ(Frame([&] {
                  input->QueueKey(KeyCode::Right, false);
                  input->QueueKey(KeyCode::Left, false);
                  input->QueueKey(KeyCode::Up, false);
              }),
              "hidden (0.00, 0.00)");
}

TEST_F(Joystick, DisabledInputHidesTheStickAndReadsZero) {
    stick->InputEnabled = false;
    EXPECT_EQ(Frame([&] { input->QueueKey(KeyCode::Right, true); }), "hidden (0.00, 0.00)");
}

TEST_F(Joystick, SidesVoteOverTheRecentPressesAndPlaceTheBase) {
    using P = JoystickPosition;
    struct Press {
        const char* name;
        float screenX;  // 640 is the touch area's x = 0
        P expected;
    };
    // The votes add up from row to row: R; then R L, a tie; then R L L, where left leads; then R L
    // L R, a tie again that goes to the oldest entry, R.
    const std::vector<Press> presses = {
        {"right", 900, P::LowerRight},
        {"left: a tie, the older right wins", 100, P::LowerRight},
        {"x = 0 counts as left: two of three", 640, P::LowerLeft},
        {"right again: a tie, the older right wins", 900, P::LowerRight},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        Frame([&] { input->QueueTouchDown(0, {press.screenX, 100}); }, true);
        EXPECT_EQ(stick->JoyUIPosition, press.expected);
        const bool left = press.expected == P::LowerLeft;
        // Anchor and pivot share the same corner, so AnchoredPosition is simply the margin from
        // that corner.
        EXPECT_EQ(stick->Boundary->AnchorMin, left ? glm::vec2(0, 0) : glm::vec2(1, 0));
        EXPECT_EQ(stick->Boundary->Pivot, left ? glm::vec2(0, 0) : glm::vec2(1, 0));
        EXPECT_EQ(stick->Boundary->AnchoredPosition,
                  left ? stick->LowerLeftMargin : stick->LowerRightMargin);
        // The frame with the lifted touch and the two empty ones after it let the press end
        // completely; otherwise the next row would begin while the pointer still counts as down.
        Frame([&] { input->QueueTouchUp(0, {press.screenX, 100}); });
        Frame([] {});
        Frame([] {});
        EXPECT_FALSE(stick->IsPointerDown());
    }

    // Re-enabling starts the vote afresh, with the base lower-right.
    stick->SetEnabled(false);
    stick->SetEnabled(true);
    EXPECT_EQ(stick->Boundary->AnchorMin, glm::vec2(1, 0));
    // Screen x = 100 is 540 pixels left of the touch area's centre, so this press votes left.
    Frame([&] { input->QueueTouchDown(0, {100, 100}); }, true);
    EXPECT_EQ(stick->JoyUIPosition, P::LowerLeft);
}

}  // namespace
}  // namespace Pim::Inputs
