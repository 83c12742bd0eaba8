#pragma once
// The key-value store that the profile store keeps its profiles in. All values are text.
//
// Main thread only. Two implementations: PrefsBackend (the device's preference store, the
// default) and DictionaryBackend (memory only).

#include <string>
#include <string_view>
#include <vector>

namespace Pim::Users {

class IUserDataBackend {
public:
    virtual ~IUserDataBackend() = default;

    // The text under `key`; the empty string when the key is missing.
    virtual std::string Get(std::string_view key) const = 0;
    // Inserts or replaces.
    virtual void Set(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Every key that holds a value and begins with `prefix`, in byte order.
    virtual std::vector<std::string> KeysStartingWith(std::string_view prefix) const = 0;
    virtual void DeleteAllKeys() = 0;
    // Makes every change so far durable (nothing to do for a store in memory).
    virtual void Save() = 0;
};

}  // namespace Pim::Users
