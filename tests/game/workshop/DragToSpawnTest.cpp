/*
 * Checks how a touch on a list item is told apart as a spawning swipe, a long hold or a plain
 * scroll. Each test builds a one-item list from scene text, puts a counting callback on the item's
 * button, and plays a finger frame by frame. The results are read from three places: the
 * callback's count, the button's mode, and the list's scroll position. At 0.05 s a frame, frame
 * counts stand for times, so changing the frame length or a count moves a test across the sampling
 * or hold limit.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/workshop/DragToSpawnButton.h"
#include "tests/game/workshop/WorkshopFixture.h"

namespace Pim::Testing {
namespace {

using Mode = DragToSpawnButton::DragMode;

// A list 200 x 400 pixels at (100, 100) whose content is three times as tall, scrolled to its
// top, with one item in its top 200 pixels (its centre at (200, 400)). `list` gives the scroll
// view's axes, `button` the item's DragToSpawnButton fields.
std::string Shelf(const std::string& list, const std::string& button) {
    // Both arguments are pasted in right after an existing field, so each must be empty or begin
    // with a comma. The content is wider than the list as well as taller, which gives a horizontal
    // list something to scroll.
    return R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "engine.ui.Canvas"}], "children": [
        {"name": "List", "components": [
           {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
            "Pivot": [0, 0], "AnchoredPosition": [100, 100], "SizeDelta": [200, 400]},
           {"type": "engine.ui.Image"},
           {"type": "engine.ui.ScrollView", "Content": {"ref": "Canvas/List/Content"})" +
           list + R"(}],
         "children": [
          {"name": "Content", "components": [
             {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1],
              "Pivot": [0.5, 1], "SizeDelta": [400, 1200]}],
           "children": [
            {"name": "Item", "components": [
               {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1],
                "Pivot": [0, 1], "AnchoredPosition": [100, 0], "SizeDelta": [200, 200]},
               {"type": "engine.ui.Image"},
               {"type": "Pim.DragToSpawnButton")" +
           button + R"(}]}
          ]}
        ]}
      ]}
    ]})";
}

constexpr const char* VERTICAL_LIST = R"(, "Horizontal": false, "Vertical": true)";
constexpr const char* HORIZONTAL_LIST = R"(, "Horizontal": true, "Vertical": false)";
constexpr glm::vec2 ITEM_CENTRE{200.0F, 400.0F};

class DragToSpawnTest : public WorkshopFixture {
protected:
    // The callback goes on after every load, because a load replaces the button along with the
    // scene. `spawns` is not reset here, so a table test that counts clears it for each row.
    void LoadShelf(const std::string& list, const std::string& button = "") {
        Load(Shelf(list, button));
        Button().SpawnObject = [this] {
            ++spawns;
            return spawnSucceeds;
        };
    }
    // Looked up afresh on each call, since a reference kept across a load would point at a
    // destroyed button.
    static DragToSpawnButton& Button() { return *Object("Item").GetComponent<DragToSpawnButton>(); }
    // y is 1 at the top of the list and falls as the list scrolls down.
    static glm::vec2 Scrolled() {
        return Object("List").GetComponent<engine::ui::ScrollView>()->NormalizedPosition();
    }
    // One frame's step of `pixels` at `degrees` above the rightward horizontal; straight up
    // keeps x exactly (a perfectly vertical swipe).
    static glm::vec2 Step(float degrees, float pixels = 8.0F) {
        if (degrees == 90.0F) {
            return {0.0F, pixels};
        }
        // For example, 20 degrees at 8 pixels gives about (7.52, 2.74), and 40 degrees about
        // (6.13, 5.14).
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        return {pixels * std::cos(radians), pixels * std::sin(radians)};
    }
    using WorkshopFixture::Step;

    int spawns = 0;
    // Read when the callback runs, not when it is installed, so a test may change it after
    // loading.
    bool spawnSucceeds = true;
};

TEST_F(DragToSpawnTest, ASwipeSpawnsOnlyInAnAllowedDirectionWithinTheCone) {
    struct Case {
        const char* name;
        const char* list;
        const char* button;
        float degrees;  // direction of the swipe, counter-clockwise from rightwards
        Mode decided;   // what the sampling made of it
    };
    // The angle is measured from the line across the scroll axis, so the same upward swipe is 90
    // degrees on a vertical list and 0 on a horizontal one. Rows at 20 and 40 degrees bracket the
    // default cone. Being allowed is not enough: rightwards is allowed by default, yet along a
    // horizontal list it scrolls.
    const Case cases[] = {
        {"right, 20 degrees up, vertical list", VERTICAL_LIST, "", 20.0F, Mode::Spawn},
        {"right, 20 degrees down, vertical list", VERTICAL_LIST, "", -20.0F, Mode::Spawn},
        {"right, 40 degrees up, vertical list", VERTICAL_LIST, "", 40.0F, Mode::Scroll},
        {"left, 20 degrees up: not allowed by default", VERTICAL_LIST, "", 160.0F, Mode::Scroll},
        {"left, flat: not allowed by default", VERTICAL_LIST, "", 180.0F, Mode::Scroll},
        {"left, flat, with SpawnLeft", VERTICAL_LIST, R"(, "SpawnLeft": true)", 180.0F,
         Mode::Spawn},
        {"straight up on a vertical list is 90 degrees", VERTICAL_LIST, R"(, "SpawnUp": true)",
         90.0F, Mode::Scroll},
        {"straight up on a horizontal list is 0 degrees", HORIZONTAL_LIST,
         R"(, "HorizontalScroll": true, "SpawnUp": true)", 90.0F, Mode::Spawn},
        {"straight up on a horizontal list, up not allowed", HORIZONTAL_LIST,
         R"(, "HorizontalScroll": true)", 90.0F, Mode::Scroll},
        {"right along a horizontal list", HORIZONTAL_LIST, R"(, "HorizontalScroll": true)", 0.0F,
         Mode::Scroll},
        {"right with swipes switched off", VERTICAL_LIST,
         R"(, "SpawnOnSwipe": false, "SpawnOnHold": false)", 0.0F, Mode::None},
        {"a wider cone takes 40 degrees", VERTICAL_LIST, R"(, "SpawnConeAngle": 45)", 40.0F,
         Mode::Spawn},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        spawns = 0;
        LoadShelf(row.list, row.button);
        Down(ITEM_CENTRE);
        // Samples at 0, 0.05, ... 0.3 s: the seventh frame is past the sampling time.
        Move(Step(row.degrees), 6);
        const int expected = row.decided == Mode::Spawn ? 1 : 0;
        EXPECT_EQ(spawns, expected);
        EXPECT_EQ(Button().Mode(), row.decided);
        // Ten moves end 0.5 s after the press, well short of the hold duration, so a spawn counted
        // here could not come from holding.
        Move(Step(row.degrees), 4);
        EXPECT_EQ(spawns, expected) << "one decision per touch";
        Up();
        EXPECT_EQ(Button().Mode(), Mode::None);
    }
}

TEST_F(DragToSpawnTest, HoldingStillForLongerThanTheHoldDurationSpawns) {
    LoadShelf(VERTICAL_LIST);
    Down(ITEM_CENTRE);
    // Six frames are 0.3 s, enough to end the sampling. The Scroll verdict does not stop the hold
    // timer, which goes on to spawn below.
    Hold(6);
    EXPECT_EQ(Button().Mode(), Mode::Scroll) << "a still finger is no swipe";
    Hold(13);  // 0.95 s after the press
    EXPECT_EQ(spawns, 0);
    Hold(2);  // 1.05 s
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(Button().Mode(), Mode::Spawn);
    // Two more seconds, long enough for a restarted timer to spawn again.
    Hold(40);
    EXPECT_EQ(spawns, 1) << "the timer ends with its spawn";
    Up();
    EXPECT_EQ(Button().Mode(), Mode::None);
}

TEST_F(DragToSpawnTest, MovingDuringTheHoldCancelsIt) {
    struct Case {
        const char* name;
        const char* button;
        glm::vec2 move;  // once, half a second into the hold
        int spawns;
    };
    // The first two rows bracket the default movement limit between 0.05 and 0.2 pixels. The 5
    // pixel rows pass only because the limit is raised or made negative.
    const Case cases[] = {
        {"0.2 pixels up cancels", "", {0.0F, 0.2F}, 0},
        {"0.05 pixels up is still a hold", "", {0.0F, 0.05F}, 1},
        {"a negative limit switches the test off", R"(, "HoldMaxMovement": -1)", {0.0F, 5.0F}, 1},
        {"a larger limit allows more", R"(, "HoldMaxMovement": 6)", {0.0F, 5.0F}, 1},
        {"holds switched off", R"(, "SpawnOnHold": false)", {0.0F, 0.0F}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        spawns = 0;
        LoadShelf(VERTICAL_LIST, row.button);
        Down(ITEM_CENTRE);
        // Nine still frames reach 0.45 s, and the move's own frame brings it to 0.5 s.
        Hold(9);
        Move(row.move);
        Hold(20);  // 1.5 s after the press
        EXPECT_EQ(spawns, row.spawns);
        Up();
    }
}

TEST_F(DragToSpawnTest, LiftingBeforeTheHoldEndsSpawnsNothing) {
    LoadShelf(VERTICAL_LIST);
    Down(ITEM_CENTRE);
    Hold(10);
    Up();
    // With the 0.5 s before the lift this passes 2 s in all, so a timer that outlived the touch
    // would have spawned.
    Hold(30);
    EXPECT_EQ(spawns, 0);
    EXPECT_EQ(Button().Mode(), Mode::None);
}

TEST_F(DragToSpawnTest, AfterASpawnTheListStaysPinnedUntilTheFingerLifts) {
    LoadShelf(VERTICAL_LIST);
    // The scene text names no scroll view for the button, so this shows that it finds the list
    // around it by itself.
    ASSERT_EQ(Button().ScrollView(), Object("List").GetComponent<engine::ui::ScrollView>());
    ASSERT_FLOAT_EQ(Scrolled().y, 1.0F) << "the list starts at its top";
    Down(ITEM_CENTRE);
    Move(Step(20.0F), 6);
    ASSERT_EQ(spawns, 1);
    // Taken after the spawn rather than assumed to be 1, so any scrolling during the sampling
    // frames does not matter.
    const glm::vec2 pinned = Scrolled();

    // The finger carries the new object up the screen: the list would scroll, but holds still.
    Move({0.0F, 20.0F}, 8);
    EXPECT_EQ(Scrolled(), pinned);
    Up();

    // A new touch along the list scrolls it again.
    Down(ITEM_CENTRE);
    Move({0.0F, 20.0F}, 8);
    // The finger rises 8 x 20 = 160 pixels and 1200 - 400 = 800 pixels of content are out of view,
    // so a free list moves by about 0.2. The margin of 0.1 leaves room for a drag threshold.
    EXPECT_LT(Scrolled().y, pinned.y - 0.1F);
    EXPECT_EQ(spawns, 1);
    Up();
}

TEST_F(DragToSpawnTest, ASpawnThatMakesNothingLeavesTheListFree) {
    LoadShelf(VERTICAL_LIST);
    spawnSucceeds = false;
    Down(ITEM_CENTRE);
    Move(Step(20.0F), 6);
    // The callback counts before it returns false, so 1 means that a spawn was tried, not that an
    // object came out.
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(Button().Mode(), Mode::Scroll);
    const glm::vec2 before = Scrolled();
    Move({0.0F, 20.0F}, 8);
    EXPECT_LT(Scrolled().y, before.y - 0.1F) << "nothing came out, so the list scrolls";
    Up();
}

#if PIM_DEVELOPMENT
TEST_F(DragToSpawnTest, DebugOutputTellsEachStepOfTheDecision) {
    struct Case {
        const char* name;
        float degrees;
        std::vector<std::string> lines;  // after the prefix "[Pim.DragToSpawnButton] "
    };
    // In the last row the second point is 200 - 5 x 8 = 160: six moves are made, but the sixth
    // only ends the sampling and adds no point.
    const Case cases[] = {
        {"a spawning swipe",
         20.0F,
         {"Pointer Down", "Starting points sampling", "Stopping points sampling",
          "Angle 20, does spawn"}},
        {"a swipe too steep",
         40.0F,
         {"Pointer Down", "Starting points sampling", "Stopping points sampling",
          "Angle 40, don't spawn"}},
        {"a swipe the wrong way",
         180.0F,
         {"Pointer Down", "Starting points sampling", "Stopping points sampling",
          "Aborting angle check, !allowed, first: (200, 400), (160, 400)"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LoadShelf(VERTICAL_LIST, R"(, "DebugOutput": true)");
        // Cleared after the load, so only messages from the touch itself are compared.
        LogSink().Clear();
        Down(ITEM_CENTRE);
        Move(Step(row.degrees), 6);
        std::vector<std::string> lines;
        for (const std::string& line : LogSink().Messages(engine::LogLevel::Debug)) {
            const std::string prefix = "[Pim.DragToSpawnButton] ";
            if (line.starts_with(prefix)) {
                std::string text = line.substr(prefix.size());
                // Angles read to the degree here; the fit is exact only to rounding.
                if (text.starts_with("Angle ")) {
                    // The number lies between "Angle " (6 characters) and the comma, so 19.9999
                    // becomes 20 while the verdict after it is kept word for word.
                    const std::size_t comma = text.find(',');
                    text = "Angle " +
                           std::to_string(static_cast<int>(
                               std::lround(std::stod(text.substr(6, comma - 6))))) +
                           text.substr(comma);
                }
                lines.push_back(text);
            }
        }
        // Compares the whole list, so an extra, missing or reordered line fails. The finger lifts
        // only afterwards, which keeps messages about the lift out.
        EXPECT_EQ(lines, row.lines);
        Up();
    }
}
#endif

}  // namespace
}  // namespace Pim::Testing
