// game_data_fault_child: the game as the fault test runs it, over and over, killing it at random.
//
//   game_data_fault_child RUN_FOLDER ENDPOINT FRAMES
//
// Runs the headless app for FRAMES frames over a small content folder (written into RUN_FOLDER on
// the first start) whose scene holds the data client with the binary file buffer, the statistics
// manager, and NumberedEvents, which tracks a few numbered custom events every frame and writes
// down each number once its event is stored (FaultRunFiles.h). Each frame also sleeps a little,
// so real time passes for the HTTP client between frames. Exits with the app's exit code, or 2
// on a bad command line.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "app/HeadlessRun.h"
#include "engine/core/Component.h"
#include "engine/platform/device/PlatformInfo.h"
#include "engine/reflect/Reflect.h"
#include "game/data/DataClient.h"
#include "game/data/StatisticsManager.h"
#include "tests/game/data/fault/FaultRunFiles.h"

namespace pim::fault {
namespace {

// The numbers ever handed to the buffer, old and new: removals lower the count, so both sides
// of it are counted.
std::int64_t StoredSoFar() {
    auto* client = Nox::Data::DataClient::Instance();
    if (client == nullptr || client->Tracker() == nullptr) {
        return -1;
    }
    const auto* buffer = client->Tracker()->Sender().EventBuffer();
    if (buffer == nullptr) {
        return -1;
    }
    return buffer->RemovedFromFront() + buffer->NumberOfEvents();
}

// Tracks EventsPerFrame numbered events each frame; see FaultRunFiles.h for what the files
// promise. A kill can come between any two steps of a frame: between moving the sequence file
// on and tracking (numbers skipped, never tracked), or between storing an event and writing its
// number down (an event that arrives without being asked for). Neither loses a written-down
// number.
class NumberedEvents : public engine::Component {
public:
    PIM_REFLECTABLE(NumberedEvents);

    std::string SequenceFile;
    std::string TrackedLog;
    int EventsPerFrame = 3;
    // Real time slept at the start of each frame, milliseconds (at most MAX_SLEEP_MILLIS).
    int FrameSleepMillis = 4;

    static constexpr int MAX_SLEEP_MILLIS = 50;

protected:
    void Start() override {
        next = ReadNextNumber();
        // Plain write(2) to an append-only descriptor is enough: a killed process loses nothing
        // it already handed to the kernel, and the test never cuts the power.
        log = ::open(TrackedLog.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (log < 0) {
            std::cerr << "fault-child: cannot open " << TrackedLog << ": " << std::strerror(errno)
                      << "\n";
        }
    }

    void Update() override {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp(FrameSleepMillis, 0, MAX_SLEEP_MILLIS)));
        auto* statistics = Pim::StatisticsManager::Tracker();
        if (log < 0 || statistics == nullptr || !Nox::Data::DataClient::ClientInitialized()) {
            return;
        }
        const std::int64_t first = next;
        next += EventsPerFrame;
        if (!WriteNextNumber(next)) {
            return;
        }
        for (std::int64_t number = first; number < next; ++number) {
            const std::int64_t before = StoredSoFar();
            const Pim::StatisticsManager::ContextParameters values{
                {SEQUENCE_KEY, static_cast<double>(number)}};
            statistics->TrackCustomEvent(EVENT_NAME, &values);
            if (before < 0 || StoredSoFar() != before + 1) {
                std::cerr << "fault-child: event " << number << " was not stored\n";
                continue;
            }
            const std::string line = std::to_string(number) + "\n";
            if (::write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                std::cerr << "fault-child: cannot write " << TrackedLog << "\n";
            }
        }
    }

    void OnDestroy() override {
        if (log >= 0) {
            ::close(log);
            log = -1;
        }
    }

private:
    std::int64_t ReadNextNumber() const {
        std::ifstream file(SequenceFile);
        std::string text;
        file >> text;
        std::int64_t number = 1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        static_cast<void>(end);
        return error == std::errc() && number >= 1 ? number : 1;
    }

    // Beside the file and renamed over it, so a kill leaves the old number or the new one.
    bool WriteNextNumber(std::int64_t number) const {
        const std::string temporary = SequenceFile + ".tmp";
        {
            std::ofstream file(temporary, std::ios::trunc);
            file << number << "\n";
            if (!file.flush()) {
                std::cerr << "fault-child: cannot write " << temporary << "\n";
                return false;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, SequenceFile, error);
        if (error) {
            std::cerr << "fault-child: cannot replace " << SequenceFile << ": " << error.message()
                      << "\n";
            return false;
        }
        return true;
    }

    std::int64_t next = 1;
    int log = -1;
};

PIM_REFLECT(NumberedEvents, "Test.NumberedEvents",
            .Field("SequenceFile", &NumberedEvents::SequenceFile)
                .Field("TrackedLog", &NumberedEvents::TrackedLog)
                .Field("EventsPerFrame", &NumberedEvents::EventsPerFrame)
                .Field("FrameSleepMillis", &NumberedEvents::FrameSleepMillis));

// JSON string text of `text`; the paths of a temporary folder need no more than this.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Small batches (bufferEvents 5) so posts go out every other frame, a one-second timer for the
// rest, and a hard limit far above what a test run tracks, so no event is dropped on purpose.
void WriteContent(const std::filesystem::path& folder, const std::filesystem::path& run) {
    const auto write = [&](const std::string& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    write("data/BuildList.json", R"(["fault"])");
    write("data/SdkBuildConfig.json", R"({"modelVersion": "0.2.2-r7"})");
    write("data/DataClientConfig.json",
          R"({"productName": "pim", "productFamily": "pim-fault", "useBufferType": "fileBinary",
              "bufferEvents": 5, "bufferSeconds": 1, "bufferHardLimit": 1000000,
              "bufferHardLimitRemoveEvents": 100})");
    write("scenes/fault.scene.json",
          R"({"objects": [
            {"name": "Analytics", "components": [
              {"type": "Nox.Data.DataClient", "Config": "DataClientConfig"},
              {"type": "Pim.StatisticsManager"}]},
            {"name": "Numbers", "components": [{"type": "Test.NumberedEvents", "SequenceFile": )" +
              Quoted((run / SEQUENCE_FILE).string()) + R"(, "TrackedLog": )" +
              Quoted((run / TRACKED_LOG).string()) + R"(}]}]})");
}

// Written beside the run folder's content and renamed into place, so a child killed while it
// writes leaves no half-written content for the next one.
bool EnsureContent(const std::filesystem::path& run) {
    const auto content = run / CONTENT_FOLDER;
    std::error_code error;
    if (std::filesystem::exists(content / "scenes", error)) {
        return true;
    }
    const auto temporary = run / (std::string(CONTENT_FOLDER) + ".tmp");
    std::filesystem::remove_all(temporary, error);
    WriteContent(temporary, run);
    std::filesystem::rename(temporary, content, error);
    if (error) {
        std::cerr << "fault-child: cannot make " << content.string() << ": " << error.message()
                  << "\n";
        return false;
    }
    return true;
}

int Main(int argc, char** argv) {
    int frames = 0;
    if (argc == 4) {
        const std::string_view text = argv[3];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (error != std::errc() || end != text.data() + text.size()) {
            frames = 0;
        }
    }
    if (frames <= 0) {
        std::cerr << "usage: game_data_fault_child RUN_FOLDER ENDPOINT FRAMES\n";
        return 2;
    }
    const std::filesystem::path run = std::filesystem::absolute(argv[1]);
    if (!EnsureContent(run)) {
        return 1;
    }

    // The quit flush goes out only while the internet is reachable; the collector is on this
    // machine, so the host's network interfaces must not decide that.
    engine::platform::PlatformSettings platform;
    platform.InternetReachable = true;
    engine::platform::PlatformInfo info(platform);
    const engine::ServiceInstall installed(info);
    engine::TypeRegistry::Instance().Register<NumberedEvents>();

    app::AppOptions options;
    options.Headless = true;
    options.Frames = frames;
    options.ContentDir = (run / CONTENT_FOLDER).string();
    options.DataDir = (run / DATA_FOLDER).string();
    options.AnalyticsEndpoint = argv[2];
    return app::RunHeadless(options, std::cout, std::cerr);
}

}  // namespace
}  // namespace pim::fault

int main(int argc, char** argv) {
    return pim::fault::Main(argc, argv);
}
