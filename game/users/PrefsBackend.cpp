/*
 * Forwards each back end call unchanged to a preference store, which Store() picks anew every
 * time.
 */
#include "game/users/PrefsBackend.h"

#include "engine/platform/PreferenceStore.h"

namespace Pim::Users {

engine::platform::PreferenceStore& PrefsBackend::Store() const {
    // A store given at construction wins; otherwise the current one is looked up per call and not
    // cached, so a replaced store is followed.
    return fixedStore != nullptr ? *fixedStore : engine::platform::PreferenceStore::Current();
}

std::string PrefsBackend::Get(std::string_view key) const {
    return Store().GetString(key);
}

void PrefsBackend::Set(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PrefsBackend::HasKey(std::string_view key) const {
    return Store().HasKey(key);
}

std::vector<std::string> PrefsBackend::KeysStartingWith(std::string_view prefix) const {
    return Store().KeysStartingWith(prefix);
}

void PrefsBackend::DeleteAllKeys() {
    Store().DeleteAll();
}

void PrefsBackend::Save() {
    Store().Save();
}

}  // namespace Pim::Users
