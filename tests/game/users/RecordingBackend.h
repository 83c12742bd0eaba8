#pragma once
// A profile back end in memory that reports every flush with what it holds at that moment, so a
// test sees exactly what a process killed right after that flush would leave on the device.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/users/DictionaryBackend.h"
#include "game/users/IUserDataBackend.h"

namespace Pim::Users::testing {

class RecordingBackend final : public IUserDataBackend {
public:
    using FlushListener = std::function<void(const DictionaryBackend::Map&)>;

    RecordingBackend(DictionaryBackend::Map entries, FlushListener onFlush)
        : inner(std::move(entries)), onFlush(std::move(onFlush)) {}

    std::string Get(std::string_view key) const override { return inner.Get(key); }
    void Set(std::string_view key, std::string_view value) override { inner.Set(key, value); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override {
        return inner.KeysStartingWith(prefix);
    }
    void DeleteAllKeys() override { inner.DeleteAllKeys(); }
    void Save() override { onFlush(inner.Entries()); }

private:
    DictionaryBackend inner;
    FlushListener onFlush;
};

}  // namespace Pim::Users::testing
