/*
 * Drives the loaded menu scene with taps, key presses and typed text, and checks the outcome in
 * the profile store, in the active panels and in the UI's draw commands. Helpers find a tile's
 * parts and read back what is drawn over an object by matching its screen rectangle, so colours
 * and texts are judged as drawn and not by a component's fields. Key and TapAt feed the current
 * EventSystem and then run one frame; a check on a half-finished press talks to the EventSystem
 * directly. Tests that need certain profiles create them before LoadMenu, and within a test each
 * step starts from the state the last one left.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "game/users/EditUserPanel.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI {
namespace {

using engine::ui::UiKey;
using Users::UserData;

// The menu scene driven the way a child (or a parent at a keyboard) drives it, checked through
// the profile store and the draw records.
class MenuInputTest : public testing::MenuFixture {
public:
    static engine::ui::EventSystem& Events() { return engine::ui::EventSystem::Current(); }
    static engine::GameObject& Window() { return *Find("EditUserPanel/Window"); }
    static engine::ui::InputField& NameField() {
        return *Find("EditUserPanel/Window/Box/NameField")->GetComponent<engine::ui::InputField>();
    }
    // The child must exist, since the result of the lookup is dereferenced at once; a misspelt
    // name ends the run instead of failing one check.
    static engine::GameObject& Part(std::size_t index, std::string_view child) {
        return Entry(index).GetTransform().Find(child)->GetGameObject();
    }

    // The colour of the rectangle drawn exactly over `object`, or transparent black for none.
    static engine::Color DrawnOver(engine::GameObject& object) {
        // The match is on exact equality of rectangles, so a frame or shadow of another size is
        // passed over. The loop does not stop at a match: of several rectangles over the object,
        // the last command's tint is returned.
        const engine::ui::UiRect rect = ScreenRectOf(object);
        engine::Color found{0, 0, 0, 0};
        for (const engine::ui::UiDrawCommand& command : engine::ui::CollectUiDrawCommands()) {
            if (command.Type == engine::ui::UiDrawCommand::Kind::Rect &&
                command.ScreenRect == rect) {
                found = command.Tint;
            }
        }
        return found;
    }
    // The draw record of the text on `object`.
    static engine::ui::UiDrawCommand TextDrawnOn(engine::GameObject& object) {
        // Unlike DrawnOver, the first match is returned. With no match the failure is recorded
        // without stopping the test, and the caller goes on with an empty command.
        const engine::ui::UiRect rect = ScreenRectOf(object);
        for (const engine::ui::UiDrawCommand& command : engine::ui::CollectUiDrawCommands()) {
            if (command.Type == engine::ui::UiDrawCommand::Kind::Text &&
                command.ScreenRect == rect) {
                return command;
            }
        }
        ADD_FAILURE() << "no text drawn on " << object.Name();
        return {};
    }
    // The focus ring's pieces.
    static std::vector<engine::ui::UiRect> Ring() {
        std::vector<engine::ui::UiRect> ring;
        for (const engine::ui::UiDrawCommand& command : engine::ui::CollectUiDrawCommands()) {
            // The ring is known by its tint alone, so the count is right only while nothing else
            // in the scene is drawn in FocusRingColor.
            if (command.Tint == Events().FocusRingColor) {
                ring.push_back(command.ScreenRect);
            }
        }
        return ring;
    }
    void Key(UiKey key, bool shift = false) {
        // Press and release both arrive before the frame runs, so a look at the held state needs
        // its own KeyDown and KeyUp.
        Events().KeyDown(key, shift);
        Events().KeyUp(key);
        Step();
    }
    // Takes a screen position and not an object, so a test can aim at a corner of a picture or at
    // the shade beside a panel. Pointer 0 goes down and up at the same point, with no movement
    // that could make it a drag.
    void TapAt(const glm::vec2& at) {
        Events().Process(engine::ui::PointerSample{0, at, true, false});
        Events().Process(engine::ui::PointerSample{0, at, false, true});
        Step();
    }
    // Names the selected object so that equal parts of different tiles can be told apart. The walk
    // up the parents stops at the tile, whose index is found by comparing addresses with the live
    // entries: the second tile's picture gives "ProfileMenuItem 1/ProfileImage". An object outside
    // the tiles gives its bare name, such as "LevelsButton", and no selection gives "-".
    static std::string SelectedPath() {
        engine::GameObject* selected = Events().Selected();
        if (selected == nullptr) {
            return "-";
        }
        std::string path = selected->Name();
        for (engine::GameObject* at = selected->Parent(); at != nullptr; at = at->Parent()) {
            if (at->GetComponent<ProfileMenuItem>() != nullptr) {
                for (std::size_t index = 0; index < 8; ++index) {
                    if (&Entry(index) == at) {
                        return at->Name() + " " + std::to_string(index) + "/" + path;
                    }
                }
            }
        }
        return path;
    }
};

TEST_F(MenuInputTest, EachTileHasItsOwnColourAndItsWholePictureChoosesTheProfile) {
    UserData::SetCurrentUser(&UserData::CreateUser());
    UserData::CreateUser();
    Users::User& painted = UserData::CreateUser();
    // Only the third profile gets a body colour of its own; the first two keep the default and so
    // show the menu's colours for their places.
    painted.BuddyBodyColor = {0.2F, 0.8F, 0.3F, 1.0F};
    LoadMenu();
    ASSERT_EQ(Summary(), "Spelare 1*, Spelare 2, Spelare 3, +");

    const engine::Color expected[] = {
        {0x4F / 255.0F, 0xA3 / 255.0F, 0xE0 / 255.0F, 1.0F},  // the menu's first tile colour
        {0xE8 / 255.0F, 0x6A / 255.0F, 0x92 / 255.0F, 1.0F},  // its second
        painted.BuddyBodyColor,                               // a painted buddy's own
    };
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const engine::Color drawn = DrawnOver(Part(index, "ProfileImage"));
        // The tolerance is finer than one step of an 8-bit channel, 1/255 or about 0.0039, so even
        // the neighbouring shade fails.
        EXPECT_NEAR(drawn.R, expected[index].R, 1e-3);
        EXPECT_NEAR(drawn.G, expected[index].G, 1e-3);
        EXPECT_NEAR(drawn.B, expected[index].B, 1e-3);
        const engine::ui::UiRect picture = ScreenRectOf(Part(index, "ProfileImage"));
        const engine::ui::UiRect pencil = ScreenRectOf(Part(index, "ChangeNameButton"));
        // The area is compared, so a pencil that merely shares an edge with the picture still
        // passes.
        const engine::ui::UiRect overlap = picture.Intersect(pencil);
        EXPECT_EQ(overlap.Size.x * overlap.Size.y, 0.0F) << "the pencil is off the picture";
    }

    // The picture's upper-right corner, where the pencil used to sit, chooses the profile.
    const engine::ui::UiRect second = ScreenRectOf(Part(1, "ProfileImage"));
    TapAt(second.Max() - glm::vec2(20.0F));
    // A rename window that stays closed shows that the tap went to the picture and not to the
    // pencil.
    EXPECT_FALSE(Window().ActiveSelf());
    EXPECT_TRUE(Find("MainMenu")->ActiveSelf());
    EXPECT_EQ(UserData::CurrentUserId(), UserData::Users()[1]->Id);
}

TEST_F(MenuInputTest, TheMainMenuShowsWhoIsPlaying) {
    UserData::SetCurrentUser(&UserData::CreateUser());
    UserData::CreateUser().Name = "Mia";
    LoadMenu();
    engine::GameObject& name = *Find("MainMenu/CurrentPlayer/Name");
    engine::GameObject& tile = *Find("MainMenu/CurrentPlayer/Tile");

    struct Row {
        const char* name;
        std::size_t entry;
        std::string shown;
    };
    // The first profile is current at the start, so the second is chosen first: a main menu that
    // kept its old text would fail on the first row already. The second row then checks the change
    // back.
    const Row rows[] = {{"the second profile", 1, "Mia"}, {"then the first", 0, "Spelare 1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // After the first row the main menu is open, so the list has to be brought back before the
        // next tile can be tapped.
        if (!Find("ProfileMenu")->ActiveSelf()) {
            Tap("MainMenu/ChangePlayerButton");
        }
        // Read before the tap, while the list is still showing; choosing the profile hides it.
        const engine::Color tileColour = DrawnOver(Part(row.entry, "ProfileImage"));
        Tap(Part(row.entry, "ProfileImage"));
        ASSERT_TRUE(Find("MainMenu")->ActiveSelf());
        EXPECT_EQ(TextDrawnOn(name).Text, row.shown);
        EXPECT_EQ(DrawnOver(tile), tileColour) << "the same colour as the profile's tile";
    }
}

TEST_F(MenuInputTest, TheRenamePanelEditsAtTheCaretAndOnlyEnterOrSaveKeepsTheName) {
    LoadMenu();
    int saves = 0;
    // Subscribed after LoadMenu, so a save made while the first profile is created does not count.
    const engine::Connection counting = UserData::OnUserDataSaved().Subscribe([&] { ++saves; });
    engine::GameObject& label = *Find("EditUserPanel/Window/Box/NameField/Text");

    // Open: the field has the focus and a caret after the name, drawn inside the field.
    Tap(Part(0, "ChangeNameButton"));
    ASSERT_TRUE(Window().ActiveSelf());
    EXPECT_TRUE(NameField().IsFocused());
    // "Spelare 1" has nine characters, so index 9 is the place after the last one.
    EXPECT_EQ(NameField().CaretIndex(), 9U);
    const engine::ui::UiRect field = ScreenRectOf(*Find("EditUserPanel/Window/Box/NameField"));
    int carets = 0;
    for (const engine::ui::UiDrawCommand& command : engine::ui::CollectUiDrawCommands()) {
        // A caret is told from the field's other rectangles by its width of at most four pixels.
        // As the name is centred, a caret after it must lie to the right of the field's middle.
        if (command.Type == engine::ui::UiDrawCommand::Kind::Rect &&
            command.ScreenRect.Size.x <= 4.0F && field.Contains(command.ScreenRect.Center())) {
            ++carets;
            EXPECT_GT(command.ScreenRect.Min.x, field.Center().x) << "after the centred name";
        }
    }
    EXPECT_EQ(carets, 1);

    // A tap left of the name moves the caret to its start; typing goes in there.
    const engine::ui::UiRect text = ScreenRectOf(label);
    TapAt({text.Min.x + 4.0F, text.Center().y});
    EXPECT_EQ(NameField().CaretIndex(), 0U);
    Events().InsertText("X");
    EXPECT_EQ(NameField().GetText(), "XSpelare 1");

    struct Way {
        const char* name;
        std::string typed;
        bool escape;  // else a tap on the shade, or Enter when `enter`
        bool enter;
        std::string stored;
        int saves;
    };
    // The order of the rows matters. The saves column is a running total and the stored name
    // carries over, so the one row that saves comes last; placed earlier, it would upset the
    // "Spelare 1" and 0 expected after it. The blank name is a no-break space in UTF-8 between two
    // plain spaces, which a check for plain spaces alone would let through.
    const Way ways[] = {
        {"Escape closes without saving", "Bo", true, false, "Spelare 1", 0},
        {"a tap outside the box closes without saving", "Bo", false, false, "Spelare 1", 0},
        {"a blank name keeps the old one", " \xC2\xA0 ", false, true, "Spelare 1", 0},
        {"an empty name keeps the old one", "", false, true, "Spelare 1", 0},
        {"Enter saves", "Bo", false, true, "Bo", 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The first row finds the panel still open, with "XSpelare 1" typed above; the later rows
        // open it again. Escape must therefore also throw that earlier edit away.
        if (!Window().ActiveSelf()) {
            Tap(Part(0, "ChangeNameButton"));
        }
        ASSERT_TRUE(Window().ActiveSelf());
        NameField().SetText("");
        Events().InsertText(way.typed);
        TapAt(ScreenRectOf(*Find("EditUserPanel/Window/Box/Heading")).Center());
        EXPECT_TRUE(Window().ActiveSelf()) << "a tap inside the box keeps the panel";
        // The tap on the heading was aimed outside the field, so the focus is set again before the
        // key that ends the edit.
        NameField().Focus();
        if (way.escape) {
            Key(UiKey::Escape);
        } else if (way.enter) {
            Key(UiKey::Return);
        } else {
            TapAt({30.0F, 30.0F});
        }
        EXPECT_FALSE(Window().ActiveSelf());
        EXPECT_FALSE(NameField().IsFocused()) << "typing no longer reaches the hidden field";
        EXPECT_EQ(UserData::Users()[0]->Name, way.stored);
        EXPECT_EQ(saves, way.saves);
    }
    EXPECT_EQ(Summary(), "Bo*, +");
}

TEST_F(MenuInputTest, TheMenusWorkFromTheKeyboard) {
    UserData::SetCurrentUser(&UserData::CreateUser());
    UserData::CreateUser();
    LoadMenu();
    EXPECT_TRUE(Ring().empty()) << "no focus is shown until a key is used";

    Key(UiKey::Tab);
    EXPECT_EQ(SelectedPath(), "ProfileMenuItem 0/ProfileImage");
    // One piece for each side of the picture.
    ASSERT_EQ(Ring().size(), 4U);
    const engine::ui::UiRect picture = ScreenRectOf(Part(0, "ProfileImage"));
    for (const engine::ui::UiRect& side : Ring()) {
        // Sides that touch the picture's edge pass, since the shared area is then zero.
        EXPECT_FALSE(picture.Intersect(side).Size.x * picture.Intersect(side).Size.y > 0.0F)
            << "the ring goes round the picture";
    }
    Key(UiKey::Right);
    EXPECT_EQ(SelectedPath(), "ProfileMenuItem 1/ProfileImage");

    // Return held shows the press; its release chooses the profile.
    engine::GameObject& second = Part(1, "ProfileImage");
    const engine::Color plain = DrawnOver(second);
    // Sent without Key, which would release at once. The draw commands are collected with the key
    // still down, and the profile menu must still be open then, because the choice falls on the
    // release.
    Events().KeyDown(UiKey::Return);
    const engine::Color held = DrawnOver(second);
    EXPECT_LT(held.R + held.G + held.B, plain.R + plain.G + plain.B) << "drawn darker";
    EXPECT_TRUE(Find("ProfileMenu")->ActiveSelf());
    Events().KeyUp(UiKey::Return);
    Step();
    EXPECT_TRUE(Find("MainMenu")->ActiveSelf());
    EXPECT_EQ(UserData::CurrentUserId(), UserData::Users()[1]->Id);

    // The main menu: Tab picks the levels, Down the way back, Space presses it.
    Key(UiKey::Tab);
    EXPECT_EQ(SelectedPath(), "LevelsButton");
    Key(UiKey::Down);
    EXPECT_EQ(SelectedPath(), "ChangePlayerButton");
    Key(UiKey::Space);
    ASSERT_TRUE(Find("ProfileMenu")->ActiveSelf());

    // Renaming without a finger: Tab to the first pencil, Return, type, Return.
    Key(UiKey::Tab);
    Key(UiKey::Tab);
    EXPECT_EQ(SelectedPath(), "ProfileMenuItem 0/ChangeNameButton");
    Key(UiKey::Return);
    ASSERT_TRUE(Window().ActiveSelf());
    // One Backspace for each of the nine characters of "Spelare 1", from the caret that the panel
    // puts at the end.
    for (int letter = 0; letter < 9; ++letter) {
        Key(UiKey::Backspace);
    }
    Events().InsertText("Bo");
    Key(UiKey::Return);
    EXPECT_FALSE(Window().ActiveSelf());
    EXPECT_EQ(UserData::Users()[0]->Name, "Bo");
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(MenuInputTest, ALongNameIsFittedToItsTile) {
    UserData::CreateCurrentUser().Name = std::string(20, 'W');
    LoadMenu();
    engine::GameObject& label = Part(0, "ProfileName");
    const engine::ui::UiDrawCommand drawn = TextDrawnOn(label);
    // Width is measured from the text and font size of the same draw record, so it holds for the
    // name as drawn, whatever mix of shrinking and cutting made it fit.
    EXPECT_LE(engine::ui::MeasureTextWidth(drawn.Text, drawn.FontSizePixels),
              ScreenRectOf(label).Size.x);
    EXPECT_TRUE(drawn.Text.ends_with("...")) << drawn.Text;
    // Fitting may change only the drawn text; the store keeps all twenty letters.
    EXPECT_EQ(UserData::Users()[0]->Name, std::string(20, 'W')) << "the name itself is whole";
}

}  // namespace
}  // namespace Pim::UI
