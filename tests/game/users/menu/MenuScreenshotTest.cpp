/*
 * Reads single pixels of the drawn menu and compares them with where the UI says its rectangles
 * are. The tests load the scene, run a frame, take a rectangle with ScreenRectOf and probe points
 * chosen by its corners, its middle or a short distance outside it. Flat tile colours are compared
 * exactly, while text, whose edges are blended, is found by counting dark pixels or looking for
 * one in a small range.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/TextMeasure.h"
#include "game/users/ProfileMenuItem.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuDrawFixture.h"

namespace Pim::UI {
namespace {

using Users::UserData;

// The menu drawn off-screen at 1280 x 720, the way a headless run takes its screenshots.
class MenuScreenshotTest : public testing::MenuDrawFixture {
protected:
};

TEST_F(MenuScreenshotTest, ProfileEntriesAreDrawnWhereTheirRectanglesAre) {
    UserData::CreateUser();
    // The second profile is made current so that the yellow frame has to show on a tile other than
    // the first.
    UserData::SetCurrentUser(&UserData::CreateUser());
    LoadMenu();
    ASSERT_EQ(Summary(), "Spelare 1, Spelare 2*, +");
    Step();

    // The menu's first two tile colours: each profile has its own.
    const engine::render::Pixel profileBlue{0x4F, 0xA3, 0xE0, 255};
    const engine::render::Pixel profilePink{0xE8, 0x6A, 0x92, 255};
    const engine::render::Pixel addGreen{0x7B, 0xC9, 0x50, 255};
    const engine::render::Pixel activeYellow{0xFF, 0xC9, 0x3C, 255};
    struct Row {
        const char* name;
        std::size_t entry;
        const char* part;
        engine::render::Pixel colour;
        bool active;
    };
    const Row rows[] = {
        {"first profile", 0, "ProfileImage", profileBlue, false},
        {"second profile, current", 1, "ProfileImage", profilePink, true},
        {"add entry", 2, "AddUserButton", addGreen, false},
    };
    // Starts at the screen's left edge and then holds the right edge of the tile before, so the
    // rectangles must come in strictly rising order.
    float previousRight = 0.0F;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::GameObject& entry = Entry(row.entry);
        engine::GameObject& part = entry.GetTransform().Find(row.part)->GetGameObject();
        const engine::ui::UiRect rect = ScreenRectOf(part);
        EXPECT_GT(rect.Min.x, previousRight) << "entries sit left to right without overlap";
        previousRight = rect.Min.x + rect.Size.x;
        // A quarter of the way in on both axes, clear of the middle, where a tile can show a
        // robot.
        EXPECT_EQ(At(rect.Min + rect.Size * 0.25F), row.colour);
        // Just left of the rectangle: the active frame, or the list's tray behind.
        const glm::vec2 besideLeft{rect.Min.x - 4.0F, rect.Min.y + rect.Size.y * 0.5F};
        EXPECT_EQ(At(besideLeft) == activeYellow, row.active);
        // With the tile's colour inside and another one four pixels outside, the drawn edge has to
        // lie close to the rectangle's left side.
        EXPECT_NE(At(besideLeft), row.colour);
    }
    // The current entry's name is drawn inside its label's rectangle, in dark ink.
    const engine::ui::UiRect label =
        ScreenRectOf(Entry(1).GetTransform().Find("ProfileName")->GetGameObject());
    int ink = 0;
    // Every second row is enough to find letters. The red channel alone can tell ink here, since
    // nothing but the label's own area is read.
    for (int y = 0; y < static_cast<int>(label.Size.y); y += 2) {
        for (int x = 0; x < static_cast<int>(label.Size.x); ++x) {
            ink += At(label.Min + glm::vec2(x, y)).R < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);
}

// A child's tile shows the robot of their buddy slots in the middle, on the tile's colour; a tile
// of a profile without a robot is its colour alone.
TEST_F(MenuScreenshotTest, AProfileTileShowsTheChildsRobot) {
    // Only the first profile gets robot parts; the second has none and shows what a bare tile
    // looks like in the middle.
    Users::User& builder = UserData::CreateUser();
    builder.BuddyHead = "mekko_robot1_head";
    builder.BuddyBody = "mekko_robot1_body";
    builder.BuddyLegs = "mekko_robot1_legs";
    UserData::SetCurrentUser(&UserData::CreateUser());
    LoadMenu();
    Step();
    const engine::render::Pixel profileBlue{0x4F, 0xA3, 0xE0, 255};
    const engine::render::Pixel profilePink{0xE8, 0x6A, 0x92, 255};
    const auto tile = [](std::size_t entry) {
        return ScreenRectOf(Entry(entry).GetTransform().Find("ProfileImage")->GetGameObject());
    };
    const engine::ui::UiRect withRobot = tile(0);
    EXPECT_NE(At(withRobot.Center()), profileBlue) << "the robot's body in the middle";
    // Six pixels in from the corner, where the robot does not reach.
    EXPECT_EQ(At(withRobot.Min + glm::vec2(6.0F, 6.0F)), profileBlue) << "the tile around it";
    const engine::ui::UiRect without = tile(1);
    EXPECT_EQ(At(without.Center()), profilePink);
    // Nothing may have been reported while the robot was drawn.
    EXPECT_EQ(Problems(), "");
}

// Dark ink (a text's colour) at a pixel.
bool IsInk(const engine::render::Pixel& pixel) {
    // Red and green must both be low: the first tile's blue has red 79, which would pass for ink
    // by itself, but its green of 163 rules it out.
    return pixel.R < 100 && pixel.G < 100;
}

TEST_F(MenuScreenshotTest, ALongNameIsDrawnInsideItsOwnTileInTheRealFont) {
    UserData::CreateCurrentUser().Name = "WWWWWWWWWWWWWWWWWWWW";
    // A second profile gives the long name a neighbour that it could run into.
    UserData::CreateUser();
    LoadMenu();
    Step();
    const engine::ui::UiRect label =
        ScreenRectOf(Entry(0).GetTransform().Find("ProfileName")->GetGameObject());
    const engine::ui::UiRect nextTile = ScreenRectOf(Entry(1));
    int inside = 0;
    int outside = 0;
    for (int y = static_cast<int>(label.Min.y); y < static_cast<int>(label.Max().y); ++y) {
        // The scan covers the label's rows from 30 pixels left of it to the next tile's far side.
        // Ink in the label counts as inside. Outside it, ink counts only up to the next tile's
        // left edge, since that tile has a name of its own; a name running over would have to
        // cross the counted gap first.
        for (int x = static_cast<int>(label.Min.x) - 30; x < static_cast<int>(nextTile.Max().x);
             ++x) {
            const glm::vec2 point(static_cast<float>(x), static_cast<float>(y));
            const bool ink = IsInk(At(point));
            if (label.Contains(point)) {
                inside += ink ? 1 : 0;
            } else if (point.x < nextTile.Min.x) {
                outside += ink ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, 50) << "the name is drawn";
    EXPECT_EQ(outside, 0) << "and nothing of it past its label, over the pencil or the neighbour";
}

TEST_F(MenuScreenshotTest, TheKeyboardFocusThePressAndTheCaretShow) {
    UserData::CreateCurrentUser();
    LoadMenu();
    engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
    engine::GameObject& picture = Entry(0).GetTransform().Find("ProfileImage")->GetGameObject();
    const engine::ui::UiRect rect = ScreenRectOf(picture);
    const glm::vec2 inside = rect.Min + rect.Size * 0.25F;
    const glm::vec2 ring{rect.Min.x - 3.0F, rect.Center().y};
    // The colour at rest, taken before any key so that the held colour can be compared with it.
    const engine::render::Pixel tile = At(inside);
    const engine::render::Pixel ringColour{0x1C, 0x5C, 0xF2, 255};
    EXPECT_NE(At(ring), ringColour);

    // The focus moves on the press, so no release is needed to see the ring.
    events.KeyDown(engine::ui::UiKey::Tab);
    Step();
    EXPECT_EQ(At(ring), ringColour) << "the focus ring, over the active marker";
    events.KeyDown(engine::ui::UiKey::Return);
    Step();
    const engine::render::Pixel held = At(inside);
    // The sum of the channels stands for brightness.
    EXPECT_LT(held.R + held.G + held.B, tile.R + tile.G + tile.B) << "pressed: darker";

    // The caret: an inked column in the name field right after the centred name.
    events.KeyUp(engine::ui::UiKey::Return);
    Step();  // the main menu
    Tap("MainMenu/ChangePlayerButton");
    Tap(Entry(0).GetTransform().Find("ChangeNameButton")->GetGameObject());
    Step();
    const engine::ui::UiRect text = ScreenRectOf(*Find("EditUserPanel/Window/Box/NameField/Text"));
    // The name is centred, so its end lies half its width to the right of the middle: a name 240
    // pixels wide would put the caret 120 pixels past the centre.
    const float caret = engine::ui::MeasureTextWidth("Spelare 1", 56.0F) * 0.5F + text.Center().x;
    bool inked = false;
    // Rounding can shift the caret a little, so eight columns round the expected place are tried.
    // The probe is 27 pixels off the middle line, past the letters' height, so the last letter's
    // ink cannot be taken for the caret.
    for (int dx = -3; dx <= 4; ++dx) {
        inked = inked || IsInk(At({caret + static_cast<float>(dx), text.Center().y + 27.0F}));
    }
    EXPECT_TRUE(inked) << "a caret, taller than the letters, after the last one";
}

}  // namespace
}  // namespace Pim::UI
