#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/users/GameStart.h"
#include "game/users/UserData.h"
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

}  // namespace
}  // namespace Pim::UI
