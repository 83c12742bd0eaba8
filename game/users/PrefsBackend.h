#pragma once
// The default profile back end: the engine's preference store.
//
// Values are the store's text values; a missing key (or one holding an integer) reads as the
// empty string. Save flushes the store to its file in one transaction (a failure is logged by
// the store, which keeps the changes for its next save). Between saves a store attached to the
// engine also writes on its own at the end of any frame that changed a value.

#include <string>
#include <string_view>
#include <vector>

#include "game/users/IUserDataBackend.h"

namespace engine::platform {
class PreferenceStore;
}

namespace Pim::Users {

class PrefsBackend final : public IUserDataBackend {
public:
    // Follows the process-wide store (PreferenceStore::Current()) at every call.
    PrefsBackend() = default;
    // Uses `store`, which must outlive the back end.
    explicit PrefsBackend(engine::platform::PreferenceStore& store) : fixedStore(&store) {}

    std::string Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    void DeleteAllKeys() override;
    void Save() override;

private:
    engine::platform::PreferenceStore& Store() const;

    engine::platform::PreferenceStore* fixedStore = nullptr;
};

}  // namespace Pim::Users
