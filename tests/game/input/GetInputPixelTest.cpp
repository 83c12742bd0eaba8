/*
 * Checks which screen position PlayerInput reports as the pointer when touches, a mouse or neither
 * are present. No engine runs: the tests queue events on an input service, advance it frame by
 * frame and call the static reads. PlayerInput keeps the followed finger and the last valid pixel
 * between calls, so each case resets that state first. A read also updates it, so what a case
 * expects depends on the reads made before.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/input/PlayerInput.h"
#include "tests/game/input/InputFeed.h"

namespace Pim::Inputs {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// A cancel is queued without a position, so a cancelled finger is expected to report the place
// where it was last.
enum class Change { Down, Up, Cancel };
struct FingerEvent {
    int Finger;
    Change What;
};

// Each frame is a list of finger changes; finger f sits at (10 f, 100 + f).
void Play(engine::input::Input& input, const std::vector<std::vector<FingerEvent>>& frames) {
    // One inner list makes one frame, and an empty list is a frame with no changes. Since every
    // finger has its own place, the pixel tells which finger was read: (40, 104) can only be
    // finger 4.
    for (const auto& events : frames) {
        for (const FingerEvent& event : events) {
            const glm::vec2 at(10.0F * static_cast<float>(event.Finger),
                               100.0F + static_cast<float>(event.Finger));
            switch (event.What) {
                case Change::Down:
                    input.QueueTouchDown(event.Finger, at);
                    break;
                case Change::Up:
                    input.QueueTouchUp(event.Finger, at);
                    break;
                case Change::Cancel:
                    input.QueueTouchCancel(event.Finger);
                    break;
            }
        }
        input.Advance(FRAME);
    }
}

// Every row sets the followed finger, plays its frames and makes a single read at the end. The
// rows with one touch expect that touch's position but leave the followed index as it was; those
// with several touches expect the index to move to the finger that was read.
TEST(GetInputPixel, TouchRule) {
    struct Row {
        const char* name;
        int followedBefore;  // currentFingerIndex at the last frame's read
        std::vector<std::vector<FingerEvent>> frames;
        int expectedFinger;  // whose position is returned
        int expectedFollowed;
    };
    const std::vector<Row> rows = {
        {"one touch", 0, {{{4, Change::Down}}}, 4, 0},
        {"one touch in its ended phase still counts",
         0,
         {{{4, Change::Down}}, {{4, Change::Up}}},
         4,
         0},
        {"one cancelled touch still counts, index unchanged",
         7,
         {{{4, Change::Down}}, {{4, Change::Cancel}}},
         4,
         7},
        {"two touches follow the followed finger",
         1,
         {{{1, Change::Down}, {2, Change::Down}}},
         1,
         1},
        {"two touches, none followed: the highest active index",
         9,
         {{{1, Change::Down}, {2, Change::Down}}},
         2,
         2},
        {"the followed finger lifts: the other active one",
         1,
         {{{1, Change::Down}, {2, Change::Down}}, {{1, Change::Up}}},
         2,
         2},
        {"three down, followed one cancels: highest active",
         2,
         {{{1, Change::Down}, {2, Change::Down}, {3, Change::Down}}, {{2, Change::Cancel}}},
         3,
         3},
        {"first followed, later ones skipped",
         1,
         {{{1, Change::Down}, {2, Change::Down}, {3, Change::Down}}},
         1,
         1},
        {"all lifted together: touch 0 as it was",
         5,
         {{{1, Change::Down}, {2, Change::Down}}, {{1, Change::Up}, {2, Change::Up}}},
         1,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::CurrentInput input;
        PlayerInput::ResetPointerState();
        // Make the rule follow `followedBefore`: with it and one other finger down, the other
        // lifts and a read picks it; then it lifts too and the screen is empty again.
        if (row.followedBefore != 0) {
            // Two touches are needed because a lone one would not change the index. With
            // followedBefore 9, fingers 9 and 109 go down and 109 lifts, leaving 9 as the only
            // active one while both are still listed.
            const int other = row.followedBefore + 100;
            Play(*input, {{{row.followedBefore, Change::Down}, {other, Change::Down}},
                          {{other, Change::Up}}});
            // Called for its effect on the followed index; the pixel is of no interest.
            PlayerInput::GetInputPixel();
            // The empty second frame is needed because a lifted touch stays listed for the frame
            // in which it ended.
            Play(*input, {{{row.followedBefore, Change::Up}}, {}});
            ASSERT_EQ(input->TouchCount(), 0);
        }
        ASSERT_EQ(PlayerInput::CurrentFingerIndex(), row.followedBefore);
        Play(*input, row.frames);
        // This read comes before the checks on the last valid pixel and the followed index, as it
        // is what updates them.
        const glm::vec2 pixel = PlayerInput::GetInputPixel();
        const glm::vec2 expected(10.0F * static_cast<float>(row.expectedFinger),
                                 100.0F + static_cast<float>(row.expectedFinger));
        EXPECT_EQ(pixel, expected);
        EXPECT_EQ(PlayerInput::GetLastValidInputPixel(), expected);
        EXPECT_EQ(PlayerInput::CurrentFingerIndex(), row.expectedFollowed);
        EXPECT_EQ(PlayerInput::GetInputPixel(), expected) << "a second read gives the same";
    }
}

// One continuous story on one input service: buttons stay down until they are released. NaN stands
// for no pointer and never compares equal, hence the isnan checks.
TEST(GetInputPixel, MouseWithoutTouchesAndNothingKeepsLastValid) {
    testing::CurrentInput input;
    PlayerInput::ResetPointerState();
    EXPECT_TRUE(std::isnan(PlayerInput::GetInputPixel().x));
    EXPECT_TRUE(std::isnan(PlayerInput::GetLastValidInputPixel().x));

    input->QueueMousePosition({30, 40});
    input->Advance(FRAME);
    EXPECT_TRUE(std::isnan(PlayerInput::GetInputPixel().y)) << "a moving mouse is no pointer";

    input->QueueMouseButton(engine::input::MouseButton::Right, true);
    input->Advance(FRAME);
    EXPECT_TRUE(std::isnan(PlayerInput::GetInputPixel().y)) << "only the primary button";

    input->QueueMouseButton(engine::input::MouseButton::Left, true);
    input->Advance(FRAME);
    EXPECT_EQ(PlayerInput::GetInputPixel(), glm::vec2(30, 40));

    input->QueueTouchDown(0, {5, 5});
    input->Advance(FRAME);
    EXPECT_EQ(PlayerInput::GetInputPixel(), glm::vec2(5, 5)) << "a touch wins over the mouse";

    // Finger and left button go up in the same frame, so the pixel (6, 6) comes from the ended
    // touch alone. A frame later that touch is gone and the read gives NaN, while the last valid
    // pixel stays.
    input->QueueTouchUp(0, {6, 6});
    input->QueueMouseButton(engine::input::MouseButton::Left, false);
    input->Advance(FRAME);
    EXPECT_EQ(PlayerInput::GetInputPixel(), glm::vec2(6, 6)) << "the ended frame still reads";
    input->Advance(FRAME);
    const glm::vec2 none = PlayerInput::GetInputPixel();
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y));
    EXPECT_EQ(PlayerInput::GetLastValidInputPixel(), glm::vec2(6, 6));
}

}  // namespace
}  // namespace Pim::Inputs
