#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/users/GameStart.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "tests/game/users/RecordingBackend.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI {
namespace {

using Users::UserData;
using GameStartTest = testing::MenuFixture;

// The first scene makes sure a profile exists, waits a second and opens the menu; a store that
// already has profiles keeps them and the current choice.
TEST_F(GameStartTest, FirstSceneReachesTheMenuWithTheCurrentProfileMarked) {
    struct Row {
        const char* name;
        int profilesBefore;
        int current;  // index made current beforehand, -1: none
        const char* menu;
    };
    const Row rows[] = {
        {"empty store: one new profile, made current", 0, -1, "Spelare 1*, +"},
        {"two profiles, the second current", 2, 1, "Spelare 1, Spelare 2*, +"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        for (int i = 0; i < row.profilesBefore; ++i) {
            Users::User& user = UserData::CreateUser();
            if (i == row.current) {
                UserData::SetCurrentUser(&user);
            }
        }
        const std::string startScene = ActiveSceneName();
        engine::GameObject::Create("GameStart").AddComponent<GameStart>();

        StepSeconds(0.9);
        EXPECT_EQ(ActiveSceneName(), startScene) << "still waiting";
        EXPECT_EQ(UserData::UserCount(), row.profilesBefore == 0 ? 1 : row.profilesBefore);
        EXPECT_FALSE(UserData::CurrentUserId().empty()) << "the profile is current at once";

        StepSeconds(0.2);
        ASSERT_EQ(ActiveSceneName(), "menu");
        engine::ui::SetUiScreenSize({1280.0F, 720.0F});
        Step();
        EXPECT_EQ(Summary(), row.menu);
        EXPECT_EQ(UserData::CurrentUserId(),
                  UserData::Users()[row.current < 0 ? 0 : row.current]->Id);
        // The single-mode load saved the store, current choice included.
        EXPECT_EQ(UserData::Backend().Get(UserData::CurrentUserKey), UserData::CurrentUserId());
    }
    EXPECT_EQ(ErrorCount(), 0U);
}

// The saved list is gone but the profiles are not: the first scene brings them back, keeps the
// current choice and makes no new profile over them.
TEST_F(GameStartTest, AfterALostListTheFirstSceneShowsTheSavedProfiles) {
    const auto entry = [](const char* id, const char* name) {
        Users::User user;
        user.Id = id;
        user.Name = name;
        return Users::UserJson::Write(user);
    };
    UserData::SetBackend(std::make_unique<Users::DictionaryBackend>(Users::DictionaryBackend::Map{
        {"CurrentUser", "00000000000000b2"},
        {"User 00000000000000b2", entry("00000000000000b2", "Bo")},
        {"User 00000000000000a1", entry("00000000000000a1", "Ella")}}));

    engine::Engine::Current().Scenes().LoadSceneAsync("start");
    StepSeconds(1.5);
    ASSERT_EQ(ActiveSceneName(), "menu");
    engine::ui::SetUiScreenSize({1280.0F, 720.0F});
    Step();

    EXPECT_EQ(Summary(), "Ella, Bo*, +");
    EXPECT_EQ(UserData::Backend().Get(UserData::UserListKey), "00000000000000a1 00000000000000b2");
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Warning, "UserList"));
    EXPECT_EQ(ErrorCount(), 0U);
}

// Every way a profile is made on the device (the first scene on a first run, the menu opened on
// an empty store, the add entry) makes it current in the same flush: whenever the store flushes,
// the newest listed profile is the current one, so a process killed between two flushes never
// leaves a new profile unselected.
TEST_F(GameStartTest, ANewProfileAndItsSelectionReachTheStoreInOneFlush) {
    struct Row {
        const char* name;
        std::function<void(GameStartTest&)> Act;
        int profilesAfter;
    };
    const Row rows[] = {
        {"the first scene from content on a first run",
         [](GameStartTest& test) {
             engine::Engine::Current().Scenes().LoadSceneAsync("start");
             test.StepSeconds(1.5);
             ASSERT_EQ(ActiveSceneName(), "menu");
         },
         1},
        {"the menu opened on an empty store", [](GameStartTest& test) { test.LoadMenu(); }, 1},
        {"the add entry of the menu",
         [](GameStartTest& test) {
             test.LoadMenu();
             test.Tap(test.Entry(1).GetTransform().Find("AddUserButton")->GetGameObject());
         },
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Users::DictionaryBackend::Map> flushes;
        UserData::SetBackend(std::make_unique<Users::testing::RecordingBackend>(
            Users::DictionaryBackend::Map{},
            [&flushes](const Users::DictionaryBackend::Map& held) { flushes.push_back(held); }));

        row.Act(*this);

        EXPECT_EQ(UserData::UserCount(), row.profilesAfter);
        ASSERT_FALSE(flushes.empty());
        for (std::size_t n = 0; n < flushes.size(); ++n) {
            SCOPED_TRACE("flush " + std::to_string(n + 1));
            const std::string list = flushes[n].at(std::string(UserData::UserListKey));
            const std::string newest = list.substr(list.find_last_of(' ') + 1);
            ASSERT_FALSE(newest.empty());
            EXPECT_EQ(flushes[n].count(std::string(UserData::CurrentUserKey)), 1U);
            EXPECT_EQ(Users::DictionaryBackend(flushes[n]).Get(UserData::CurrentUserKey), newest);
        }
        EXPECT_EQ(UserData::CurrentUserId(), UserData::Users().back()->Id);
    }
    EXPECT_EQ(ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::UI
