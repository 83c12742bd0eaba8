#pragma once
// A profile back end in memory: nothing survives the process. For tests and tools.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/users/IUserDataBackend.h"

namespace Pim::Users {

class DictionaryBackend final : public IUserDataBackend {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    DictionaryBackend() = default;
    // Starts with the given entries, as if an earlier run had saved them.
    explicit DictionaryBackend(Map entries) : store(std::move(entries)) {}

    std::string Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    void DeleteAllKeys() override { store.clear(); }
    // Nothing to write.
    void Save() override {}

    // Every entry, for checking what was saved.
    const Map& Entries() const { return store; }

private:
    Map store;
};

}  // namespace Pim::Users
