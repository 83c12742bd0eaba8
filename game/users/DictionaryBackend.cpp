/*
 * Keeps profile entries in a sorted map, which lets a prefix search read one unbroken run of keys.
 */
#include "game/users/DictionaryBackend.h"

namespace Pim::Users {

std::string DictionaryBackend::Get(std::string_view key) const {
    const auto found = store.find(key);
    // A missing key and a stored empty value both give an empty string; HasKey tells them apart.
    return found == store.end() ? std::string() : found->second;
}

void DictionaryBackend::Set(std::string_view key, std::string_view value) {
    const auto found = store.find(key);
    if (found == store.end()) {
        store.emplace(std::string(key), std::string(value));
    } else {
        found->second.assign(value);
    }
}

bool DictionaryBackend::HasKey(std::string_view key) const {
    return store.find(key) != store.end();
}

std::vector<std::string> DictionaryBackend::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    // With keys a1, b1, b2 and c1, the prefix b starts at b1 and stops at c1. An empty prefix
    // matches every key.
    for (auto entry = store.lower_bound(prefix);
         entry != store.end() && entry->first.starts_with(prefix); ++entry) {
        keys.push_back(entry->first);
    }
    return keys;
}

}  // namespace Pim::Users
