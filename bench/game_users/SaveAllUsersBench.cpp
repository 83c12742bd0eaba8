// Saving five profiles through UserData::SaveAllUsers against writing the same five JSON texts
// and the id list straight into the preference store and saving it, into the same kind of
// SQLite file. The argument is how many profiles changed since the last save: 1 is the game's
// usual save (the current child's profile changed), 5 is the worst case. For the usual save the
// profile store's extra work (turning a record into JSON, building the list) should stay within
// 1.3 times the bare write.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "game/users/PrefsBackend.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"

namespace {

using engine::platform::PreferenceStore;
using Pim::Users::User;
using Pim::Users::UserData;

constexpr int PROFILES = 5;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "pim-bench-users-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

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
    const TempFolder folder;
    engine::Engine engine;
    auto store = PreferenceStore::OpenFile(folder.path / "prefs.sqlite");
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
    const TempFolder folder;
    auto store = PreferenceStore::OpenFile(folder.path / "prefs.sqlite");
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

BENCHMARK(DirectWrites)->Arg(1)->Arg(PROFILES)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveAllUsers)->Arg(1)->Arg(PROFILES)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so main can print the ratios: the median of the
// repetitions when there are several, else the one run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const double nanoseconds =
                run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = nanoseconds;
            } else if (run.run_type == Run::RT_Iteration) {
                singles[name] = nanoseconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times() const {
        std::map<std::string, double> times = singles;
        for (const auto& [name, nanoseconds] : medians) {
            times[name] = nanoseconds;
        }
        return times;
    }

private:
    std::map<std::string, double> singles;
    std::map<std::string, double> medians;
};

}  // namespace

// The two sides run interleaved in several repetitions and are compared by their medians, so a
// busy machine slows both alike. Flags given on the command line come later and win.
int main(int argc, char** argv) {
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleaving.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto times = reporter.Times();
    for (const int changed : {1, PROFILES}) {
        const std::string suffix = "/" + std::to_string(changed);
        const auto users = times.find("SaveAllUsers" + suffix);
        const auto direct = times.find("DirectWrites" + suffix);
        if (users == times.end() || direct == times.end() || direct->second <= 0.0) {
            std::printf("ratio with %d changed: not measured (filtered out or failed)\n", changed);
            continue;
        }
        std::printf("ratio SaveAllUsers / DirectWrites, five profiles, %d changed: %.2f%s\n",
                    changed, users->second / direct->second,
                    changed == 1 ? " (target <= 1.30)" : "");
    }
    return 0;
}
