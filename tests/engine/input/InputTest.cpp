/*
 * Queues raw events on an Input and checks what a frame shows of them after Advance. Queued events
 * wait until the next Advance, which turns them into touches with phases, key and button edges,
 * axis values and text for that frame. When one finger or key changes several times between two
 * frames, the changes are spread over the following frames, so a quick press is not lost. Several
 * tests collect a short string per frame and compare the whole story at the end, which also pins
 * down the order. The last test covers the installed Input that Current returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/EngineFixture.h"
#include "engine/input/Input.h"

namespace engine::input {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a phase is added. The return behind it serves values outside the enum.
std::string PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// "finger:phase" of every touch this frame, joined by spaces; "-" with none.
std::string Touches(const Input& input) {
    std::string text;
    for (const Touch& touch : input.Touches()) {
        // The space goes in front of each touch but the first, so nothing has to be cut off at the
        // end.
        text += (text.empty() ? "" : " ") + std::to_string(touch.FingerId) + ":" +
                PhaseName(touch.Phase);
    }
    return text.empty() ? "-" : text;
}

TEST(InputTouches, PhasesFollowTheFingerOverFrames) {
    Input input;
    std::vector<std::string> story;
    // Both lists are captured by reference: one call advances the input and records what that
    // frame shows.
    const auto frame = [&] {
        input.Advance(FRAME);
        story.push_back(Touches(input));
    };
    input.QueueTouchDown(0, {10, 10});
    frame();
    frame();
    input.QueueTouchMove(0, {20, 10});
    input.QueueTouchDown(1, {50, 50});
    frame();
    input.QueueTouchUp(0, {25, 10});
    frame();
    // Canceling ends a touch in its own phase, not as Ended. Like a lifted finger, it is reported
    // for one frame and is gone in the next, hence the "-" at the end.
    input.QueueTouchCancel(1);
    frame();
    frame();
    const std::vector<std::string> expected = {
        "0:Began", "0:Stationary", "0:Moved 1:Began", "0:Ended 1:Stationary", "1:Canceled", "-"};
    EXPECT_EQ(story, expected);
}

TEST(InputTouches, TapWithinOneFrameIsSeenDownThenUp) {
    Input input;
    input.QueueTouchDown(3, {5, 6});
    input.QueueTouchUp(3, {7, 6});
    // Both events are queued, but this frame takes just the press: the position is still 5,6. The
    // release waits for the next Advance, which reports the move from 5 to 7 as a delta of 2
    // together with the end.
    input.Advance(FRAME);
    EXPECT_EQ(Touches(input), "3:Began");
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(5, 6));
    input.Advance(FRAME);
    EXPECT_EQ(Touches(input), "3:Ended");
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(7, 6));
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, glm::vec2(2, 0));
}

TEST(InputKeys, DownHeldUpOverFramesAndQuickPressIsNotLost) {
    Input input;
    std::vector<std::string> story;
    const auto frame = [&] {
        input.Advance(FRAME);
        // The press and the held state are read by code and the release by a lower-case name, so
        // both ways of asking must agree on the same key.
        story.push_back(std::string(input.GetKeyDown(KeyCode::Space) ? "down " : "") +
                        (input.GetKey(KeyCode::Space) ? "held" : "free") +
                        (input.GetKeyUp("space") ? " up" : ""));
    };
    input.QueueKey(KeyCode::Space, true);
    frame();
    frame();
    input.QueueKey(KeyCode::Space, false);
    frame();
    // Down and up before one frame: that frame shows "down held" and the next "free up", although
    // nothing is queued in between.
    input.QueueKey(KeyCode::Space, true);
    input.QueueKey(KeyCode::Space, false);
    frame();
    frame();
    // Three changes in one frame come out one per frame, in order.
    input.QueueKey(KeyCode::Space, true);
    input.QueueKey(KeyCode::Space, false);
    input.QueueKey(KeyCode::Space, true);
    frame();
    frame();
    frame();
    frame();
    // The first three frames are a plain press and release, the next two the quick press. The last
    // four unfold down, up, down over three frames and then show the key simply held.
    const std::vector<std::string> expected = {"down held", "held",      "free up",
                                               "down held", "free up",   "down held",
                                               "free up",   "down held", "held"};
    EXPECT_EQ(story, expected);
}

TEST(InputMouse, ButtonEdgesAndPosition) {
    Input input;
    input.QueueMousePosition({30, 40});
    input.QueueMouseButton(MouseButton::Left, true);
    input.Advance(FRAME);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
    EXPECT_EQ(input.MousePosition(), glm::vec2(30, 40));
    // Nothing new is queued for this frame, so the press edge is gone while the button stays down.
    input.Advance(FRAME);
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Left));
    input.QueueMouseButton(MouseButton::Left, false);
    input.Advance(FRAME);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST(InputAxes, RawFollowsKeysAndOppositeKeysCancel) {
    struct Row {
        const char* name;
        std::vector<KeyCode> keys;
        float horizontal;
        float vertical;
    };
    // A direction counts once however many of its keys are held: the right arrow with D gives 1,
    // not 2. Opposite keys cancel even when they come from different sets, as W and the down arrow
    // do.
    const std::vector<Row> rows = {
        {"none", {}, 0, 0},
        {"right arrow", {KeyCode::Right}, 1, 0},
        {"A", {KeyCode::A}, -1, 0},
        {"W and down", {KeyCode::W, KeyCode::Down}, 0, 0},
        {"left and right", {KeyCode::Left, KeyCode::Right}, 0, 0},
        {"D and S", {KeyCode::D, KeyCode::S}, 1, -1},
        {"right arrow and D", {KeyCode::Right, KeyCode::D}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new Input per row, since keys held in one row would otherwise carry over into the
        // next.
        Input input;
        for (const KeyCode key : row.keys) {
            input.QueueKey(key, true);
        }
        input.Advance(FRAME);
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), row.horizontal);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), row.vertical);
    }
}

TEST(InputAxes, SmoothedRampsWithSensitivityFallsWithGravityAndSnapsOnReversal) {
    Input input;
    // Sensitivity is the rise per second and Gravity the fall. After 0.25 seconds at 2 per second
    // the axis stands at 0.5, and after another 0.25 at 1. The steps are powers of two, so no
    // rounding piles up.
    input.SetAxisSettings({.Sensitivity = 2.0F, .Gravity = 4.0F});
    input.QueueKey(KeyCode::Right, true);
    input.Advance(0.25);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5F);
    input.Advance(0.25);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0F);
    input.Advance(0.25);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0F) << "never beyond the raw value";

    input.QueueKey(KeyCode::Right, false);
    input.Advance(0.125);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5F) << "gravity: 4 units per second";

    input.QueueKey(KeyCode::Left, true);
    // The axis still stands at 0.5 from the right key. It drops to 0 first and then moves 0.25 * 2
    // to the left, giving -0.5; without the drop it would just reach 0.
    input.Advance(0.25);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.5F) << "snaps to 0, then ramps";
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0F);
}

class InputNames : public engine::testing::EngineFixture {};

TEST_F(InputNames, UnknownAxisOrKeyNameReadsNothingAndWarnsOnce) {
    Input input;
    input.QueueKey(KeyCode::Right, true);
    input.Advance(FRAME);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(input.GetAxisRaw("Sideways"), 0.0F);
        EXPECT_EQ(input.GetAxis("Sideways"), 0.0F);
        EXPECT_FALSE(input.GetKey("NoSuchKey"));
    }
    // Three rounds ask for two unknown names, and the axis name is read in two ways. Two warnings
    // in all means one per name, not one per read or per method.
    EXPECT_EQ(WarningCount(), 2U);
    // A key may have more than one name, and capitals don't matter. Both are known, so the warning
    // count below stays at 2.
    EXPECT_TRUE(input.GetKey("RightArrow"));
    EXPECT_TRUE(input.GetKey("right"));
    EXPECT_EQ(WarningCount(), 2U);
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    // Covers the codes from 1 up to the count, so a key added without a name, or with a name that
    // another key already answers to, fails here with its code in the trace.
    for (int code = 1; code < KEY_CODE_COUNT; ++code) {
        const auto key = static_cast<KeyCode>(code);
        SCOPED_TRACE(code);
        ASSERT_FALSE(KeyName(key).empty());
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    EXPECT_EQ(KeyName(KeyCode::Right), "Right");
    EXPECT_EQ(KeyName(KeyCode::F12), "F12");
    // Further names are accepted when reading, so going from name to key and back need not return
    // the same text.
    EXPECT_EQ(KeyFromName("enter"), KeyCode::Return);
    EXPECT_EQ(KeyFromName("None"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

TEST(InputText, TextOfAFrameIsJoinedAndClearedNextFrame) {
    Input input;
    input.QueueText("An");
    // The two escaped bytes are one character in UTF-8. They must come out unchanged and in the
    // order queued.
    input.QueueText("na \xC3\xA9");
    input.Advance(FRAME);
    EXPECT_EQ(input.TextThisFrame(), "Anna \xC3\xA9");
    input.Advance(FRAME);
    EXPECT_EQ(input.TextThisFrame(), "");
}

// Without one installed, asking is a programming error; a build without assertions answers with
// an idle service.
TEST(InputCurrent, IdleStandInWithoutOneInstalledAndCurrentWhileInstalled) {
    EXPECT_FALSE(Input::HasCurrent());
    // With assertions on, the statement runs in a child process that must die with this message.
    // With them off it runs in place, and then the inner check on the touch count is what counts.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(Input::Current().TouchCount(), 0), "no service installed");
    {
        Input input;
        // Declared after the input, so it is destroyed first and the installation ends while the
        // input still exists.
        const ServiceInstall installed(input);
        EXPECT_EQ(&Input::Current(), &input);
    }
    EXPECT_FALSE(Input::HasCurrent());
}

}  // namespace
}  // namespace engine::input
