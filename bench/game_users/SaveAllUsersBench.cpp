// Saving five profiles through UserData::SaveAllUsers against writing the same five JSON texts
// and the id list straight into the preference store and saving it, into the same kind of
// SQLite file. The argument is how many profiles changed since the last save: 1 is the game's
// usual save (the current child's profile changed), 5 is the worst case. In both the profile
// store's extra work (turning the changed records into JSON, comparing the others with what was
// saved, building the list) should stay within 1.3 times the bare write.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/users/PrefsBackend.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"

namespace {

using engine::platform::PreferenceStore;
using Pim::Users::User;
using Pim::Users::UserData;

constexpr int PROFILES = 5;

// Profiles of a child who has played a while: parts collected and unlocked, robots built.
void FillProfile(User& user, int index) {
    user.Name = "Spelare " + std::to_string(index + 1);
    for (const char* part : {"gear_head", "wheel_legs", "box_body", "antenna_head"}) {
        user.UnlockedRobotParts.push_back(part);
    }
    user.UnopenedRobotParts = {"spring_legs", "lamp_head"};
    for (int box = 0; box < 3; ++box) {
        user.BuiltRobots.push_back(User::RobotBlueprint{
            "gear_head", "box_body", "wheel_legs", engine::Color(0.9f, 0.2f, 0.1f),
            engine::Color(0.1f, 0.6f, 0.3f), engine::Color(0.2f, 0.2f, 0.8f, 0.5f)});
    }
    user.BuddyHead = "gear_head";
    user.BuddyBody = "box_body";
    user.BuddyLegs = "wheel_legs";
    user.LastLevelFinished = 9;
}

// A changed profile: one more treasure, or one less.
void Touch(User& user, int round) {
    user.TreasuresCollected = round;
}

void SaveAllUsers(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench-users");
    engine::Engine engine;
    auto store = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    UserData::SetBackend(std::make_unique<Pim::Users::PrefsBackend>(*store));
    for (int index = 0; index < PROFILES; ++index) {
        FillProfile(UserData::CreateUser(), index);
    }
    UserData::SaveAllUsers();
    const auto changed = static_cast<std::size_t>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t index = 0; index < changed; ++index) {
            Touch(*UserData::Users()[index], round % 2);
        }
        UserData::SaveAllUsers();
    }
    if (store->HasUnsavedChanges()) {
        state.SkipWithError("save failed");
    }
    UserData::SetBackend(nullptr);
}

// The same texts, made before timing starts, written under the same keys.
void DirectWrites(benchmark::State& state) {
    const engine::testing::TempFolder folder("pim-bench-users");
    auto store = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    std::vector<std::string> keys;
    std::vector<std::string> texts[2];
    std::string list;
    for (int index = 0; index < PROFILES; ++index) {
        User user;
        user.Id = "00000000000000a" + std::to_string(index);
        FillProfile(user, index);
        for (int variant = 0; variant < 2; ++variant) {
            Touch(user, variant);
            texts[variant].push_back(Pim::Users::UserJson::Write(user));
        }
        keys.push_back("User " + user.Id);
        list += (index == 0 ? "" : " ") + user.Id;
    }
    const auto changed = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int index = 0; index < PROFILES; ++index) {
            store->SetString(keys[index], texts[index < changed ? round % 2 : 0][index]);
        }
        store->SetString("UserList", list);
        if (!store->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

}  // namespace

// The two sides take turns in rounds and are compared by the median ratio over the rounds
// (bench/BenchRatio.h), so a busy machine slows a round of both alike.
int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    std::vector<bench::Comparison> comparisons;
    for (const std::int64_t changed : {std::int64_t{1}, std::int64_t{PROFILES}}) {
        comparisons.push_back({{"SaveAllUsers", SaveAllUsers, {changed}},
                               {"DirectWrites", DirectWrites, {changed}},
                               "five profiles, " + std::to_string(changed) + " changed",
                               1.3});
    }
    return bench::Comparisons(std::move(comparisons), settings).Run(argc, argv);
}
