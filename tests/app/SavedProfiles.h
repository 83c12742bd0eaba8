#pragma once

// Profiles in a run's data folder, read and written the way the profile store keeps them, for
// tests that play the game over a data folder.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/users/User.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"

namespace pim::app::testing {

inline std::filesystem::path StoreFile(const std::filesystem::path& dataDir) {
    return dataDir / engine::platform::PreferenceStore::FILE_NAME;
}

// The current profile as the run left it in `dataDir`; none without a store.
inline std::optional<Pim::Users::User> SavedCurrentUser(const std::filesystem::path& dataDir) {
    auto store = engine::platform::PreferenceStore::OpenFile(StoreFile(dataDir));
    if (!store) {
        return std::nullopt;
    }
    const std::string id = store->GetString(Pim::Users::UserData::CurrentUserKey);
    const std::string text =
        store->GetString(std::string(Pim::Users::UserData::UserEntryPrefix) + id);
    return Pim::Users::UserJson::Read(text).Profile;
}

// One saved profile, current, as the only one of the data folder.
inline void SaveProfile(const std::filesystem::path& dataDir, const Pim::Users::User& child) {
    std::filesystem::create_directories(dataDir);
    auto store = engine::platform::PreferenceStore::OpenFile(StoreFile(dataDir));
    ASSERT_TRUE(store);
    store->SetString(Pim::Users::UserData::UserListKey, child.Id);
    store->SetString(Pim::Users::UserData::CurrentUserKey, child.Id);
    store->SetString(std::string(Pim::Users::UserData::UserEntryPrefix) + child.Id,
                     Pim::Users::UserJson::Write(child));
    ASSERT_TRUE(store->Save());
}

}  // namespace pim::app::testing
