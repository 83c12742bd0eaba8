/*
 * Lays the menu scene out on a table of screen shapes and checks the resulting rectangles. ShowAt
 * sets the screen size, runs a frame and updates the canvases; only then do the rectangles belong
 * to that shape, so it comes before any check. ExpectLaidOut takes a list of pieces and tests each
 * against the screen, the touch size and the pieces after it in the list. The first test scrolls
 * through the profile row tile by tile, and the second goes through the main menu and then the
 * rename panel, keeping one loaded scene for all shapes.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI {
namespace {

using engine::ui::UiRect;
using Users::UserData;

// A screen the menu must suit: its size in pixels and its diagonal in inches, which gives the
// pixels of a millimetre there.
struct Screen {
    const char* name;
    glm::vec2 pixels;
    float diagonalInches;

    // Diagonal in pixels over diagonal in millimetres. For 1280 x 720 at 4.7 inches that is about
    // 1468.6 / 119.4 = 12.3 pixels a millimetre, so nine millimetres need about 111 pixels; the
    // 1024 x 768 tablet at 9.7 inches has 5.2 and needs only about 47. The diagonal must not be
    // zero.
    float PixelsPerMillimetre() const {
        return std::hypot(pixels.x, pixels.y) / (diagonalInches * 25.4F);
    }
};

const Screen SCREENS[] = {
    {"phone landscape 16:9", {1280.0F, 720.0F}, 4.7F},
    {"phone portrait 9:16", {720.0F, 1280.0F}, 4.7F},
    {"tall phone landscape 19.5:9", {2340.0F, 1080.0F}, 6.1F},
    {"tall phone portrait 9:19.5", {1080.0F, 2340.0F}, 6.1F},
    {"tablet landscape 4:3", {1024.0F, 768.0F}, 9.7F},
    {"tablet portrait 3:4", {1536.0F, 2048.0F}, 9.7F},
};

// The smallest side of a menu button: an adult's fingertip target.
constexpr float MIN_TOUCH_MILLIMETRES = 9.0F;

// Half a pixel of rounding is not a fault.
constexpr float SLACK = 0.5F;

// The slack widens the outer rectangle, so a piece may stick out by up to half a pixel on a side.
bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.Min.x >= outer.Min.x - SLACK && inner.Min.y >= outer.Min.y - SLACK &&
           inner.Max().x <= outer.Max().x + SLACK && inner.Max().y <= outer.Max().y + SLACK;
}

// Here the slack works the other way: rectangles must cross by more than half a pixel on both axes
// to count. If one ends at x = 100, a neighbour starting at 99.6 is still apart and one starting
// at 99.4 overlaps.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.Min.x < b.Max().x - SLACK && b.Min.x < a.Max().x - SLACK &&
           a.Min.y < b.Max().y - SLACK && b.Min.y < a.Max().y - SLACK;
}

std::string Describe(const UiRect& rect) {
    return "(" + std::to_string(rect.Min.x) + ", " + std::to_string(rect.Min.y) + ") size (" +
           std::to_string(rect.Size.x) + ", " + std::to_string(rect.Size.y) + ")";
}

// The real menu scene laid out at each screen shape: every piece on the screen, none over
// another, and every button big enough for a finger. Tiles the profile row cannot show at once
// are scrolled into view one by one, the way a child drags them in.
class MenuLayoutTest : public testing::MenuFixture {
protected:
    // A piece to check under the name that failure messages use. The object is borrowed from the
    // scene and may be null when a lookup found nothing, which ExpectLaidOut reports. The button
    // flag turns on the touch size check.
    struct Piece {
        std::string name;
        engine::GameObject* object;
        bool button;
    };

    void ShowAt(const Screen& screen) {
        // Kept for ScreenArea and the touch size, which must speak of the same screen as the
        // layout.
        this->screen = screen;
        engine::ui::SetUiScreenSize(screen.pixels);
        Step();
        LayOut();
    }
    // What the overlay does every frame.
    static void LayOut() {
        for (engine::ui::Canvas* canvas : engine::ui::FindCanvasesInDrawOrder()) {
            canvas->UpdateLayout();
        }
    }
    UiRect ScreenArea() const { return {glm::vec2(0.0F), screen.pixels}; }

    // Each piece lies on the screen, no two overlap, and buttons keep the minimum touch size.
    void ExpectLaidOut(const std::vector<Piece>& pieces) {
        // ShowAt must have run before: the zeroed Screen a test starts with would give zero
        // divided by zero here.
        const float minimum = MIN_TOUCH_MILLIMETRES * screen.PixelsPerMillimetre();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(pieces[i].name);
            // A failed assertion leaves this helper only; the test itself goes on to the next
            // screen.
            ASSERT_NE(pieces[i].object, nullptr);
            const UiRect rect = ScreenRectOf(*pieces[i].object);
            EXPECT_TRUE(Inside(rect, ScreenArea())) << Describe(rect) << " is off the screen";
            if (pieces[i].button) {
                EXPECT_GE(rect.Size.x, minimum) << "too narrow to touch";
                EXPECT_GE(rect.Size.y, minimum) << "too low to touch";
            }
            // Starting at i + 1 compares each pair once and never a piece with itself.
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                EXPECT_FALSE(Overlap(rect, ScreenRectOf(*pieces[j].object)))
                    << "overlaps " << pieces[j].name;
            }
        }
    }

    // Gives null for a missing child, which the first test uses to tell the add entry from a
    // profile tile.
    static engine::GameObject* Part(engine::GameObject& entry, std::string_view name) {
        engine::Transform* part = entry.GetTransform().Find(name);
        return part == nullptr ? nullptr : &part->GetGameObject();
    }

    // The live entries of the profile row.
    static std::vector<engine::GameObject*> Entries() {
        std::vector<engine::GameObject*> entries;
        engine::Transform& holder = ProfileHolder();
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            engine::GameObject& entry = holder.GetChild(i).GetGameObject();
            // When the list is rebuilt, old entries stay in the holder until the frame ends; they
            // are skipped so that they neither count nor overlap the new ones.
            if (entry.ActiveSelf() && !entry.IsDestroyScheduled()) {
                entries.push_back(&entry);
            }
        }
        return entries;
    }

    static engine::ui::ScrollView& Row() {
        return *Find("ProfileMenu/ProfileList")->GetComponent<engine::ui::ScrollView>();
    }

    Screen screen{};
};

TEST_F(MenuLayoutTest, EveryProfileTileCanBeShownWholeOnEveryScreen) {
    // Four profiles are the most that still leave room for the add entry, so both kinds of tile
    // are in the row.
    for (int i = 0; i < 4; ++i) {
        UserData::CreateCurrentUser();
    }
    LoadMenu();
    ASSERT_EQ(Entries().size(), 5U) << "four profiles and the add entry";
    for (const Screen& shape : SCREENS) {
        SCOPED_TRACE(shape.name);
        ShowAt(shape);
        engine::GameObject& row = *Find("ProfileMenu/ProfileList");
        // The row must be on the screen as a whole, although its tiles may reach beyond it until
        // they are scrolled in.
        ExpectLaidOut({{"title", Find("ProfileMenu/Title"), false}, {"profile row", &row, false}});
        const std::vector<engine::GameObject*> entries = Entries();
        // Tiles stand in a row, so comparing neighbours is enough. Writing the bound as i + 1 <
        // size keeps an empty list from wrapping round below zero.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            EXPECT_FALSE(Overlap(ScreenRectOf(*entries[i]), ScreenRectOf(*entries[i + 1])))
                << entries[i]->Name() << " " << i << " overlaps the next tile";
        }
        for (engine::GameObject* entry : Entries()) {
            SCOPED_TRACE(entry->Name());
            // Scrolling changes where the tiles go, so a frame and a fresh layout follow before
            // any rectangle is read.
            Row().ScrollIntoView(*entry->GetComponent<engine::ui::RectTransform>());
            Step();
            LayOut();
            EXPECT_TRUE(Inside(ScreenRectOf(*entry), ScreenRectOf(row)))
                << "scrolled into the row's view";
            std::vector<Piece> pieces{{"title", Find("ProfileMenu/Title"), false}};
            if (Part(*entry, "AddUserButton") != nullptr) {
                pieces.push_back({"add button", Part(*entry, "AddUserButton"), true});
                pieces.push_back({"add label", Part(*entry, "Label"), false});
            } else {
                pieces.push_back({"picture", Part(*entry, "ProfileImage"), true});
                pieces.push_back({"name", Part(*entry, "ProfileName"), false});
                pieces.push_back({"rename button", Part(*entry, "ChangeNameButton"), true});
            }
            ExpectLaidOut(pieces);
        }
    }
}

TEST_F(MenuLayoutTest, TheMainMenuAndTheRenamePanelFitEveryScreen) {
    UserData::CreateCurrentUser();
    LoadMenu();
    // Choosing a profile is what opens the main menu; its pieces are measured while it shows.
    Tap(*Part(Entry(0), "ProfileImage"));
    ASSERT_TRUE(Find("MainMenu")->ActiveSelf());
    for (const Screen& shape : SCREENS) {
        SCOPED_TRACE(shape.name);
        ShowAt(shape);
        ExpectLaidOut({{"title", Find("MainMenu/Title"), false},
                       {"current player", Find("MainMenu/CurrentPlayer"), false},
                       {"levels", Find("MainMenu/LevelsButton"), true},
                       {"change player", Find("MainMenu/ChangePlayerButton"), true},
                       {"workshop", Find("MainMenu/WorkshopButton"), true}});
    }

    Tap("MainMenu/ChangePlayerButton");
    Tap(*Part(Entry(0), "ChangeNameButton"));
    Step();
    ASSERT_TRUE(Find("EditUserPanel/Window")->ActiveInHierarchy());
    for (const Screen& shape : SCREENS) {
        SCOPED_TRACE(shape.name);
        ShowAt(shape);
        // The box is checked in a list of its own: its parts lie on top of it and would all count
        // as overlaps.
        ExpectLaidOut({{"rename panel", Find("EditUserPanel/Window/Box"), false}});
        const UiRect box = ScreenRectOf(*Find("EditUserPanel/Window/Box"));
        // The name field is marked as a button too, because it has to be tapped to place the caret
        // and needs the same touch size.
        const std::vector<Piece> inside{
            {"heading", Find("EditUserPanel/Window/Box/Heading"), false},
            {"name field", Find("EditUserPanel/Window/Box/NameField"), true},
            {"save button", Find("EditUserPanel/Window/Box/SaveButton"), true}};
        ExpectLaidOut(inside);
        for (const Piece& piece : inside) {
            SCOPED_TRACE(piece.name);
            EXPECT_TRUE(Inside(ScreenRectOf(*piece.object), box)) << "inside the panel";
        }
    }
}

}  // namespace
}  // namespace Pim::UI
