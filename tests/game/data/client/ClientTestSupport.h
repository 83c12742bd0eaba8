#pragma once
// What the analytics client's tests share: the platform pieces installed for one test, a loopback
// collector, and small helpers over wire events.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/device/PlatformInfo.h"
#include "engine/platform/http/FakeHttpClient.h"
#include "game/data/DataClientConfig.h"
#include "game/data/SdkBuildConfig.h"
#include "game/data/buffer/IBuffer.h"
#include "game/data/event.pb.h"

namespace httplib {
class Server;
}

namespace Nox::Data {
class DataClient;
}

namespace Nox::Data::testing {

using engine::testing::TempFolder;

// A collector on 127.0.0.1 at a port of its own, serving POST /events in a thread of the test
// process. It records each request and answers with the status set, or holds the answer until
// released (a hung collector). Every wait it does is bounded, and it stops in its destructor.
class LoopbackCollector {
public:
    struct Received {
        std::string Body;
        // Every value of the two headers the sender sets, as they arrived.
        std::vector<std::string> ContentType;
        std::vector<std::string> ModelVersion;
    };

    LoopbackCollector();
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // "http://127.0.0.1:<port>/events".
    std::string Endpoint() const;
    // Answers every later request with `status`.
    void AnswerWith(int status);
    // Holds every later answer until Release (or the collector's end).
    void Hang();
    void Release();

    std::vector<Received> Requests() const;
    std::size_t RequestCount() const;

    // The endpoint of a port that nothing listens on (taken from a collector that has gone).
    static std::string RefusedEndpoint();

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::vector<Received> requests;
    int status = 200;
    bool hanging = false;
};

// A component with no behaviour, on which the sender runs its routines.
class RoutineRunner final : public engine::Component {};

// The platform pieces one analytics test runs on, installed as the process-wide ones while it
// lives: a preference store in memory, a PlatformInfo of a web player (app version "1.2.3",
// "Linux" "6.1", online), a manual UTC clock for the analytics client, a temporary data folder
// and the fake HTTP client, polled once per frame of the engine.
class AnalyticsFixture : public engine::testing::EngineFixture {
protected:
    AnalyticsFixture();

    void TearDown() override;

    // Installs a new PlatformInfo made from `settings` (the defaults above fill what it leaves
    // out only when it is the default value).
    void UsePlatform(engine::platform::PlatformSettings settings);
    static engine::platform::PlatformSettings WebPlayer();

    // Steps frames until `done` holds, for at most `maxRealSeconds` of real time (loopback
    // requests advance in real time). False when time ran out.
    bool StepUntil(const std::function<bool()>& done, double maxRealSeconds = 10.0);

    // A start in December 2026, so no test depends on today's date.
    static constexpr std::chrono::sys_seconds START{std::chrono::seconds{1796083200}};

    engine::platform::ManualClock utcClock{START};
    engine::platform::FakeHttpClient http;
    std::unique_ptr<engine::platform::PreferenceStore> preferences;
    std::unique_ptr<engine::platform::PlatformInfo> platform;
    TempFolder folder{"pim-analytics"};
    engine::platform::DataFolder dataFolder{folder.Path()};
    // Last, so every install is undone before what it installed goes.
    engine::ServiceInstallList installs;
};

// An analytics fixture with a content folder holding the client's two data assets (a valid
// "DataClientConfig" without buffering, and "SdkBuildConfig" whose endpoint is a loopback
// address the fake client answers for), the data types registered, and helpers that make data
// clients the way a scene does.
class DataClientFixture : public AnalyticsFixture {
protected:
    DataClientFixture();
    void TearDown() override;

    // Writes content/data/<name>.json (or removes it when `json` is empty) and refreshes the
    // catalogue.
    void WriteAsset(const std::string& name, const std::string& json);

    // A data client on a new object, woken with `config` given in code (or, without one, with
    // the asset named `configAsset`), as a scene would make it.
    Nox::Data::DataClient& MakeClient(std::optional<DataClientConfig> config,
                                      const std::string& configAsset = "");
    // A valid configuration: no buffering (every event is its own post), or the memory buffer.
    static DataClientConfig Unbuffered();
    static DataClientConfig Buffered(int bufferEvents = 10);

    // The one event of post `index` (the configuration without buffering posts them singly).
    event::Event PostedEvent(std::size_t index) const;
    std::vector<std::string> ErrorMessages();

    TempFolder contentFolder{"pim-analytics-content"};
    std::unique_ptr<engine::Content> content;
};

// ---- Wire helpers -----------------------------------------------------------------------------

event::Event NamedEvent(const std::string& name);
std::vector<std::string> Names(const event::EventSeq& sequence);
// The buffered events' names, oldest first (through GetAll(false), which also clears a forced
// flush).
std::vector<std::string> BufferedNames(Buffer::IBuffer& buffer);
// The body decoded as one EventSeq; a failed test when it does not decode.
event::EventSeq DecodeBody(const std::string& body);
// "e<first>" ... "e<first + count - 1>".
std::vector<std::string> Sequence(int first, int count);

// A configuration with valid product texts and the memory buffer due at `bufferEvents` events
// (and after a long time, so the timer never fires by itself in a test).
DataClientConfig MemoryConfig(int bufferEvents = 10);
SdkBuildConfig BuildConfig(std::string endpoint = "http://127.0.0.1:9/events");

}  // namespace Nox::Data::testing
