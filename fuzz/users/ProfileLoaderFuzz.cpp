// Arbitrary text fed to the profile loader.
//
// The input up to its first line break is the saved id list; the rest is the saved entry of
// every listed id, and the first listed id is the saved choice. Two promises are checked, and a
// broken one aborts:
//   - a profile text that reads is written back to a text that reads to the same profile;
//   - what the store saves after loading (and after CurrentUser, which may create a profile)
//     loads again into the same profiles, and saving that changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildAndPlay.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"

namespace {

using Pim::Users::DictionaryBackend;
using Pim::Users::UserData;
namespace UserJson = Pim::Users::UserJson;

class DiscardingSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry&) override {}
};

// An engine for the shared random generator and a quiet log; no game is playing, so loading
// makes no scene objects.
engine::Engine& Harness() {
    static const auto engine = [] {
        engine::platform::SetPlaying(false);
        engine::EngineSettings settings;
        settings.LogSink = std::make_unique<DiscardingSink>();
        return std::make_unique<engine::Engine>(std::move(settings));
    }();
    return *engine;
}

void Require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

void CheckProfileText(std::string_view text) {
    const auto read = UserJson::Read(text);
    if (!read.Profile) {
        Require(!read.Error.empty());
        return;
    }
    const std::string written = UserJson::Write(*read.Profile);
    const auto again = UserJson::Read(written);
    Require(again.Profile.has_value());
    Require(UserJson::Write(*again.Profile) == written);
}

std::vector<std::string> SavedProfiles() {
    std::vector<std::string> texts;
    for (const auto& user : UserData::Users()) {
        texts.push_back(UserJson::Write(*user));
    }
    return texts;
}

DictionaryBackend& Install(DictionaryBackend::Map entries) {
    auto backend = std::make_unique<DictionaryBackend>(std::move(entries));
    DictionaryBackend& installed = *backend;
    UserData::SetBackend(std::move(backend));
    return installed;
}

void CheckLoader(std::string_view input) {
    const auto lineBreak = input.find('\n');
    const std::string list(input.substr(0, lineBreak));
    const std::string entry(lineBreak == std::string_view::npos ? std::string_view()
                                                                : input.substr(lineBreak + 1));
    DictionaryBackend::Map entries{{std::string(UserData::UserListKey), list}};
    std::string firstId;
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(' ', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string id = list.substr(start, end - start);
        if (!id.empty()) {
            if (firstId.empty()) {
                firstId = id;
            }
            entries.insert_or_assign(std::string(UserData::UserEntryPrefix) + id, entry);
        }
        start = end + 1;
    }
    entries.insert_or_assign(std::string(UserData::CurrentUserKey), firstId);

    DictionaryBackend& first = Install(entries);
    UserData::CurrentUser();
    UserData::SaveAllUsers();
    const auto saved = first.Entries();
    const auto profiles = SavedProfiles();

    DictionaryBackend& second = Install(saved);
    Require(SavedProfiles() == profiles);
    Require(!UserData::CurrentUserId().empty());
    UserData::SaveAllUsers();
    Require(second.Entries() == saved);
    UserData::SetBackend(nullptr);
}

}  // namespace

// libFuzzer makes inputs no longer than its corpus's longest (at least 4096 bytes) unless told
// otherwise, which is far short of a profile nested deep enough to overflow a recursive reader.
// Unless the command line sets its own -max_len, inputs up to this many bytes are made.
constexpr std::size_t MAX_INPUT_BYTES = std::size_t{1} << 20;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) {
            return 0;
        }
    }
    static std::string limit = "-max_len=" + std::to_string(MAX_INPUT_BYTES);
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(limit.data());
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckProfileText(input);
    CheckLoader(input);
    return 0;
}
