/*
 * Checks the profile list's rules against the store: when the add entry is offered, which profile
 * carries the marker, what a rename stores and where a choice leads. The tests act through taps on
 * the live entries and compare Summary, a line with the names in order, "*" after the current one
 * and "+" for the add entry. Saving rebuilds the list, so a tile's part is looked up afresh for
 * each tap and not kept. The last two tests call the panel and the menu directly, to reach states
 * that taps alone do not give.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/InputField.h"
#include "game/users/EditUserPanel.h"
#include "game/users/ProfileMenu.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI {
namespace {

using Users::UserData;

class ProfileMenuTest : public testing::MenuFixture {
public:
    static engine::GameObject& Window() { return *Find("EditUserPanel/Window"); }
    static engine::ui::InputField& NameField() {
        return *Find("EditUserPanel/Window/Box/NameField")->GetComponent<engine::ui::InputField>();
    }
    static EditUserPanel& Panel() { return *Find("EditUserPanel")->GetComponent<EditUserPanel>(); }

    // A named child of the live entry at `index` ("ProfileImage", "ChangeNameButton").
    static engine::GameObject& Part(std::size_t index, std::string_view child) {
        // A missing child is recorded as a failure and the tap goes to the entry itself, so the
        // test runs on without a null dereference.
        engine::Transform* found = Entry(index).GetTransform().Find(child);
        EXPECT_NE(found, nullptr) << child;
        return found == nullptr ? Entry(index) : found->GetGameObject();
    }

    // Taps the pencil of entry `index` (the field takes the focus, the caret after the name),
    // erases the name with Backspace, types `name` the way the keyboard delivers text, and taps
    // Save.
    void Rename(std::size_t index, const std::string& name) {
        Tap(Part(index, "ChangeNameButton"));
        ASSERT_TRUE(Window().ActiveSelf()) << "the panel opens";
        ASSERT_TRUE(NameField().IsFocused());
        // The count is taken once, before the first key, from the text's size in bytes. A name
        // with multi-byte letters therefore gets more presses than it has letters, and the field
        // has to stay empty through the spare ones.
        for (std::size_t left = NameField().GetText().size(); left > 0; --left) {
            engine::ui::EventSystem::Current().KeyDown(engine::ui::UiKey::Backspace);
        }
        ASSERT_EQ(NameField().GetText(), "");
        engine::ui::EventSystem::Current().InsertText(name);
        Step();
        Tap("EditUserPanel/Window/Box/SaveButton");
    }
};

TEST_F(ProfileMenuTest, TheAddEntryIsOfferedWhileFewerThanFiveProfilesExist) {
    struct Row {
        const char* name;
        int profiles;
        bool addEntry;
    };
    // The rows sit on both sides of the limit; six shows that a store already past it is still
    // listed in full.
    const Row rows[] = {{"four", 4, true}, {"five", 5, false}, {"six", 6, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new, empty store for each row; otherwise the profiles would add up, and the second row
        // would have nine instead of five.
        UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        for (int i = 0; i < row.profiles; ++i) {
            UserData::CreateUser();
        }
        LoadMenu();
        const std::string summary = Summary();
        EXPECT_EQ(summary.ends_with(", +"), row.addEntry) << summary;
        // Entries are one more than the commas: "Spelare 1" to "Spelare 4" and "+" have four
        // commas and make five. This relies on names without commas.
        EXPECT_EQ(std::count(summary.begin(), summary.end(), ',') + 1,
                  row.profiles + (row.addEntry ? 1 : 0))
            << summary;
    }
}

TEST_F(ProfileMenuTest, AddingMovesTheMarkerToTheNewProfileUntilTheListIsFull) {
    LoadMenu();
    ASSERT_EQ(Summary(), "Spelare 1*, +") << "an empty store gets a first profile";
    // Warnings from loading are set aside, so the last check speaks of the taps only.
    const std::size_t warningsAfterLoad = WarningCount();
    std::vector<std::string> story;
    for (int tap = 0; tap < 4; ++tap) {
        // The add entry stands after the profiles: with one profile it has index 1, and each tap
        // moves it one place on, up to index 4 for the last.
        Tap(Part(static_cast<std::size_t>(tap + 1), "AddUserButton"));
        story.push_back(Summary());
    }
    const std::vector<std::string> expected = {
        "Spelare 1, Spelare 2*, +",
        "Spelare 1, Spelare 2, Spelare 3*, +",
        "Spelare 1, Spelare 2, Spelare 3, Spelare 4*, +",
        "Spelare 1, Spelare 2, Spelare 3, Spelare 4, Spelare 5*",
    };
    EXPECT_EQ(story, expected);
    EXPECT_EQ(UserData::CurrentUserId(), UserData::Users().back()->Id);
    // ChildCount also counts entries that are waiting to be destroyed, so a frame has to pass
    // before it equals the five live ones.
    Step();
    EXPECT_EQ(ProfileHolder().ChildCount(), 5U) << "the old entries are gone after the frame";
    EXPECT_EQ(WarningCount(), warningsAfterLoad) << Problems();
}

TEST_F(ProfileMenuTest, RenamingStoresTheTypedTextExactly) {
    struct Row {
        const char* name;
        std::string typed;
    };
    const std::vector<Row> rows = {
        {"quotes, a backslash and non-ASCII letters", "Zo\xC3\xAB \"\xC3\x85sa\" \\ \xC3\x98y"},
        {"padding spaces are kept", "  Bo  "},
    };
    LoadMenu();
    // The added profile becomes the current one, so the renames below change a profile that is not
    // current and the marker has to stay on the second.
    Tap(Part(1, "AddUserButton"));
    ASSERT_EQ(Summary(), "Spelare 1, Spelare 2*, +");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rename(0, row.typed);
        EXPECT_FALSE(Window().ActiveSelf()) << "the panel closes";
        EXPECT_EQ(Panel().EditedUser(), nullptr);
        EXPECT_EQ(Summary(), row.typed + ", Spelare 2*, +") << "the list rebuilt on the save";
        EXPECT_EQ(UserData::Users()[0]->Name, row.typed);

        // What was saved reads back to the same name.
        const std::string stored = UserData::Backend().Get(std::string(UserData::UserEntryPrefix) +
                                                           UserData::Users()[0]->Id);
        const Users::UserJson::ReadResult saved = Users::UserJson::Read(stored);
        // Must stop here on failure, as the next line dereferences the optional.
        ASSERT_TRUE(saved.Profile.has_value()) << saved.Error;
        EXPECT_EQ(saved.Profile->Name, row.typed);
    }
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(ProfileMenuTest, ChoosingAProfileOpensTheMainMenu) {
    UserData::SetCurrentUser(&UserData::CreateUser());
    UserData::CreateUser();
    LoadMenu();
    ASSERT_EQ(Summary(), "Spelare 1*, Spelare 2, +");
    engine::GameObject* mainMenu = Find("MainMenu");
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_FALSE(mainMenu->ActiveSelf());
    // Fetched while the main menu is still hidden; the flag on it is checked once the choice has
    // opened the menu.
    const auto* start = Find("MainMenu/LevelsButton")->GetComponent<engine::Animator>();
    ASSERT_NE(start, nullptr);

    Tap(Part(1, "ProfileImage"));

    EXPECT_EQ(UserData::CurrentUserId(), UserData::Users()[1]->Id);
    EXPECT_EQ(Summary(), "Spelare 1, Spelare 2*, +");
    EXPECT_FALSE(Find("ProfileMenu")->ActiveSelf());
    EXPECT_TRUE(mainMenu->ActiveSelf());
    EXPECT_TRUE(start->GetBool("Button_Already_Played"));

    // The main menu's way back shows the list again, the chosen profile marked.
    Tap("MainMenu/ChangePlayerButton");
    EXPECT_FALSE(mainMenu->ActiveSelf());
    EXPECT_TRUE(Find("ProfileMenu")->ActiveSelf());
    EXPECT_EQ(Summary(), "Spelare 1, Spelare 2*, +");
}

TEST_F(ProfileMenuTest, SavingWithNoProfileRememberedDoesNothing) {
    LoadMenu();
    int saves = 0;
    const engine::Connection counting = UserData::OnUserDataSaved().Subscribe([&] { ++saves; });
    const std::string before = UserData::Users()[0]->Name;

    Panel().SaveAndClose();  // before any EnableWithUser
    EXPECT_EQ(saves, 0);

    Tap(Part(0, "ChangeNameButton"));
    NameField().SetText("Mia");
    Panel().SaveAndClose();
    // The first save clears the edited user, so this one finds no profile and must not raise the
    // count to two.
    Panel().SaveAndClose();  // a second press while the panel leaves
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(UserData::Users()[0]->Name, "Mia");
    // Makes sure the name really changed and was not "Mia" from the start.
    EXPECT_NE(before, "Mia");
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(ProfileMenuTest, MissingEntryTemplatesAreReportedNotFatal) {
    LoadMenu();
    auto* menu = Find("ProfileMenu")->GetComponent<ProfileMenu>();
    // The names are swapped after a good load, so the next UpdateView has to clear the old entries
    // and then find neither template.
    menu->ProfileMenuItemPrefab = "NoSuchEntry";
    menu->AddUserItemPrefab = "NoSuchAddEntry";
    const std::size_t warningsBefore = WarningCount();
    menu->UpdateView();
    Step();
    // The old entries are gone and no new ones came; the trouble shows as warnings and not as
    // errors.
    EXPECT_EQ(Summary(), "");
    EXPECT_GT(WarningCount(), warningsBefore);
    EXPECT_EQ(ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::UI
