// At-least-once delivery through kills and a misbehaving collector.
//
// The game runs as a child process (game_data_fault_child) that tracks numbered events every
// frame and writes each number down once its event is stored. A collector in this process
// answers as a seeded random schedule says (200, 500, a long delay, a dropped connection). Most
// runs are killed with SIGKILL at seeded random moments; every fourth quits by itself, so its
// quit flush and grace period meet the bad collector too. Each run starts over the same data
// folder. A last run against a healthy collector quits normally; by then every number written
// down must have reached the collector at least once, and the device buffer must be empty.
// Duplicates are expected (a batch accepted while its sender was being killed goes out again)
// and only reported.

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/testing/TempFolder.h"
#include "tests/game/data/fault/FaultRunFiles.h"
#include "tools/collector/Collector.h"

extern char** environ;

namespace pim::fault {
namespace {

constexpr std::uint32_t SEED = 20240611;
// Runs against the misbehaving collector: every QUITTING_EVERY-th quits by itself (its quit
// flush meeting the bad collector), the others are killed.
constexpr int ROUNDS = 8;
constexpr int QUITTING_EVERY = 4;
// A killed round's child would run this long if nothing killed it; far beyond any kill moment,
// and still a bound when the test itself goes wrong.
constexpr int KILLED_ROUND_FRAMES = 4000;
// The last run: long enough to post the start-up batch and to track a little more, which its
// quit flush then sends.
constexpr int FINAL_ROUND_FRAMES = 60;
// Safety bound on a run that ends by itself (it normally takes a second or two, the quit grace
// period included); past it the child is killed and the test fails.
constexpr auto ROUND_BOUND = std::chrono::seconds(20);

// One child process with its standard output and error going to files.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                 const std::filesystem::path& err)
        : errPath(err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const int error =
            posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            pid = -1;
        }
    }
    // A child still running when the test bails out is killed, never left behind.
    ~ChildProcess() {
        if (pid > 0 && !status) {
            Kill();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }

    // The wait status once the child has ended; empty while it runs.
    std::optional<int> Poll() {
        if (!status && pid > 0) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid) {
                status = raw;
            }
        }
        return status;
    }

    // Kills (if it still runs) and reaps; the wait status.
    int Kill() {
        if (!Poll()) {
            kill(pid, SIGKILL);
            int raw = 0;
            waitpid(pid, &raw, 0);
            status = raw;
        }
        return *status;
    }

    // Waits for the child to end by itself, for at most `bound`; killed past it. The status,
    // empty when it had to be killed.
    std::optional<int> WaitAtMost(std::chrono::steady_clock::duration bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!Poll()) {
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
    }

    std::string ErrorText() const {
        std::ifstream file(errPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    pid_t pid = -1;
    std::optional<int> status;
    std::filesystem::path errPath;
};

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exited with " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return "ended with status " + std::to_string(status);
}

std::size_t CountOf(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// The collector's answers while the children run: mostly failures, some successes, and delays
// long enough that a child is often killed with a post in flight (and, with a 200 after the
// delay, after the collector already wrote the batch).
tools::CollectorBehaviour NextBehaviour(std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> delay(0.2, 1.5);
    tools::CollectorBehaviour behaviour;
    switch (kind(random)) {
        case 0:
        case 1:
        case 2:
            break;  // 200 at once
        case 3:
        case 4:
            behaviour.Status = 500;
            break;
        case 5:
        case 6:
            behaviour.DropConnection = true;
            break;
        case 7:
            behaviour.DelaySeconds = delay(random);
            break;
        case 8:
            behaviour.DelaySeconds = delay(random);
            behaviour.Status = 500;
            break;
        default:
            behaviour.DelaySeconds = delay(random);
            behaviour.DropConnection = true;
            break;
    }
    return behaviour;
}

// Sequence number -> how many times the collector wrote it.
std::map<std::int64_t, int> ReceivedNumbers(const std::string& lines, std::size_t& otherEvents) {
    std::map<std::int64_t, int> received;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        std::optional<std::int64_t> number;
        if (!event.is_discarded() && event.value("name", "") == EVENT_NAME &&
            event.contains("eventValues")) {
            for (const auto& value : event["eventValues"]) {
                if (value.value("key", "") == SEQUENCE_KEY) {
                    number = static_cast<std::int64_t>(value.value("numericValue", 0.0));
                }
            }
        }
        if (number) {
            ++received[*number];
        } else {
            ++otherEvents;
        }
    }
    return received;
}

std::vector<std::int64_t> TrackedNumbers(const std::filesystem::path& log) {
    std::vector<std::int64_t> numbers;
    std::ifstream file(log);
    std::int64_t number = 0;
    while (file >> number) {
        numbers.push_back(number);
    }
    return numbers;
}

TEST(AnalyticsFault, EveryTrackedEventArrivesThroughKillsAndAFaultyCollector) {
    engine::testing::TempFolder folder{"pim-analytics-fault"};
    const std::filesystem::path run = folder.Path();
    std::ostringstream received;
    tools::Collector collector({}, received);
    std::string error;
    ASSERT_TRUE(collector.Start(error)) << error;

    const auto childArguments = [&](int frames) {
        return std::vector<std::string>{PIM_FAULT_CHILD, run.string(), collector.EventsUrl(),
                                        std::to_string(frames)};
    };
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> lifetimeMillis(80, 900);
    std::uniform_int_distribution<int> sliceMillis(30, 200);
    std::uniform_int_distribution<int> quittingFrames(10, 120);
    std::string childErrors;

    int killedRounds = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto name = "round-" + std::to_string(round);
        const bool quits = round % QUITTING_EVERY == 0;
        ChildProcess child(childArguments(quits ? quittingFrames(random) : KILLED_ROUND_FRAMES),
                           run / (name + ".out"), run / (name + ".err"));
        ASSERT_TRUE(child.Started()) << "cannot start " << PIM_FAULT_CHILD;
        // A killed round ends at a random moment; a quitting one when the child has quit, with
        // the collector still misbehaving through its quit flush and grace period.
        int left = quits
                       ? std::chrono::duration_cast<std::chrono::milliseconds>(ROUND_BOUND).count()
                       : lifetimeMillis(random);
        while (left > 0 && !(quits && child.Poll())) {
            collector.SetBehaviour(NextBehaviour(random));
            const int slice = std::min(left, sliceMillis(random));
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            left -= slice;
        }
        const auto ended = child.Poll();
        const int status = child.Kill();
        if (quits) {
            EXPECT_TRUE(ended) << "the child did not quit by itself";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << DescribeStatus(status) << "\n"
                << child.ErrorText();
        } else {
            ++killedRounds;
            EXPECT_FALSE(ended) << "the child " << DescribeStatus(status)
                                << " before it was killed:\n"
                                << child.ErrorText();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << DescribeStatus(status) << "\n"
                << child.ErrorText();
        }
        childErrors += child.ErrorText();
    }

    collector.SetBehaviour({});
    {
        ChildProcess child(childArguments(FINAL_ROUND_FRAMES), run / "final.out",
                           run / "final.err");
        ASSERT_TRUE(child.Started());
        const auto status = child.WaitAtMost(ROUND_BOUND);
        ASSERT_TRUE(status) << "the last run did not end:\n" << child.ErrorText();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << DescribeStatus(*status) << "\n"
            << child.ErrorText();
        childErrors += child.ErrorText();
    }
    const tools::CollectorCounts counts = collector.Counts();
    collector.Stop();

    std::size_t otherEvents = 0;
    const auto arrived = ReceivedNumbers(received.str(), otherEvents);
    const auto tracked = TrackedNumbers(run / TRACKED_LOG);
    ASSERT_FALSE(tracked.empty()) << childErrors;

    std::vector<std::int64_t> missing;
    for (const std::int64_t number : tracked) {
        if (!arrived.contains(number)) {
            missing.push_back(number);
        }
    }
    std::ostringstream firstMissing;
    for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 20); ++i) {
        firstMissing << missing[i] << " ";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << tracked.size()
                                 << " tracked events never arrived, first: " << firstMissing.str();

    const std::set<std::int64_t> distinct(tracked.begin(), tracked.end());
    EXPECT_EQ(distinct.size(), tracked.size()) << "a sequence number was handed out twice";
    // The last run drained the buffer: nothing waits on the device any more.
    EXPECT_EQ(std::filesystem::file_size(run / DATA_FOLDER / "NoxDataBuffer.bin"), 0U);
    // A kill never leaves a record that reads as garbage, and storing never failed.
    EXPECT_EQ(CountOf(childErrors, "is not a valid event.Event"), 0U) << childErrors;
    EXPECT_EQ(CountOf(childErrors, "was not stored"), 0U) << childErrors;
    EXPECT_EQ(otherEvents, 0U) << "events without a sequence number arrived";

    int duplicates = 0;
    std::size_t untracked = 0;
    for (const auto& [number, times] : arrived) {
        duplicates += times - 1;
        if (!distinct.contains(number)) {
            ++untracked;
        }
    }
    std::cout << "[ fault    ] seed " << SEED << ", " << ROUNDS << " runs, " << killedRounds
              << " of them killed: " << tracked.size() << " events tracked, " << arrived.size()
              << " distinct arrived, " << duplicates << " duplicates, " << untracked
              << " arrived that were stored but not yet written down at a kill, "
              << CountOf(childErrors, "cut short") << " buffer records cut short by a kill\n"
              << "[ fault    ] collector: " << counts.Requests << " requests, " << counts.Batches
              << " batches written, " << counts.Refused << " refused, " << counts.Dropped
              << " dropped\n";
    RecordProperty("duplicates", duplicates);
}

}  // namespace
}  // namespace pim::fault
