// Both profile back ends keep the same contract; only the preference store's survives a restart.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/PrefsBackend.h"

namespace Pim::Users {
namespace {

using engine::platform::PreferenceStore;

TEST(UserDataBackend, BothBackEndsReadMissingKeysAsEmptyAndReplaceValues) {
    auto store = PreferenceStore::InMemory();
    const struct {
        const char* name;
        // Each row makes its back end afresh. The preference row captures the store by reference,
        // so the store is declared before the table and outlives every back end made from it.
        std::function<std::unique_ptr<IUserDataBackend>()> Make;
    } rows[] = {
        {"dictionary", [] { return std::make_unique<DictionaryBackend>(); }},
        {"preference store", [&store] { return std::make_unique<PrefsBackend>(*store); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto backend = row.Make();
        EXPECT_EQ("", backend->Get("UserList"));
        EXPECT_FALSE(backend->HasKey("UserList"));
        backend->Set("UserList", "a b");
        backend->Set("UserList", "a b c");
        // An empty value still counts as a present key: HasKey tells it apart from a missing one,
        // while Get returns empty text for both.
        backend->Set("CurrentUser", "");
        EXPECT_EQ("a b c", backend->Get("UserList"));
        EXPECT_TRUE(backend->HasKey("CurrentUser"));
        backend->Set("User b", "{}");
        backend->Set("User a", "{}");
        // "Users" and "UserList" lack the space of the prefix "User ", so neither is listed. The
        // two matches come back sorted, although b was set before a.
        backend->Set("Users", "");
        EXPECT_EQ((std::vector<std::string>{"User a", "User b"}),
                  backend->KeysStartingWith("User "));
        backend->DeleteAllKeys();
        EXPECT_FALSE(backend->HasKey("UserList"));
        EXPECT_EQ("", backend->Get("UserList"));
        // The empty prefix matches every key, so an empty result shows that nothing is left.
        EXPECT_TRUE(backend->KeysStartingWith("").empty());
    }
}

TEST(UserDataBackend, DefaultPreferenceBackEndFollowsTheProcessWideStore) {
    auto first = PreferenceStore::InMemory();
    auto second = PreferenceStore::InMemory();
    // Made without a store and before either install, so it has to look up the installed store at
    // each call. The value written under the first install is therefore not seen under the second,
    // yet stays in the first store.
    PrefsBackend backend;
    const engine::ServiceInstall outer(*first);
    backend.Set("CurrentUser", "00000000000000aa");
    const engine::ServiceInstall inner(*second);
    EXPECT_EQ("", backend.Get("CurrentUser"));
    EXPECT_EQ("00000000000000aa", first->GetString("CurrentUser"));
}

TEST(UserDataBackend, PreferenceStoreBackEndReadsAnIntegerValueAsEmptyText) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("CurrentUser", 3);
    EXPECT_EQ("", PrefsBackend(*store).Get("CurrentUser"));
}

TEST(UserDataBackend, PreferenceStoreBackEndSaveReachesTheFile) {
    const engine::testing::TempFolder folder("pim-users");
    {
        auto store = PreferenceStore::OpenFile(folder / "prefs.sqlite");
        PrefsBackend backend(*store);
        backend.Set("User 00000000000000aa", "{}");
        backend.Save();
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    // The block above has ended and destroyed the first store, so the value read here can only
    // come from the file.
    auto reopened = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    EXPECT_EQ("{}", PrefsBackend(*reopened).Get("User 00000000000000aa"));
}

}  // namespace
}  // namespace Pim::Users
