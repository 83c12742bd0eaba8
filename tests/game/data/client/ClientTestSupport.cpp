/*
 * Builds the surroundings in which the analytics client is tested. The loopback collector runs a
 * real HTTP server on its own thread and shares its recorded requests, status and hang flag with
 * the test thread under one mutex. The fixtures install platform services and content first, and
 * then wake a client on an object that stays inactive until its configuration is in place. Tests
 * either read posts from the fake HTTP client or step the engine until real loopback requests
 * finish, and decode the bodies with the wire helpers.
 */
#include "tests/game/data/client/ClientTestSupport.h"

#include <fstream>
#include <httplib.h>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataClient.h"
#include "game/data/DataServices.h"
#include "game/data/DataTypes.h"

namespace Nox::Data::testing {

namespace {

// Longest the collector holds an answer or waits for its thread, so a test that forgets to
// release it still ends.
constexpr auto LONGEST_WAIT = std::chrono::seconds(10);

}  // namespace

// ---- LoopbackCollector ------------------------------------------------------------------------

LoopbackCollector::LoopbackCollector() : server(std::make_unique<httplib::Server>()) {
    // Runs on a thread of the server, not the test's, so it holds the mutex while it touches
    // shared state. The wait below gives the mutex up while it blocks, which lets the test count
    // requests or call Release during a hang.
    server->Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        Received received;
        received.Body = request.body;
        for (std::size_t i = 0; i < request.get_header_value_count("Content-Type"); ++i) {
            received.ContentType.push_back(request.get_header_value("Content-Type", i));
        }
        for (std::size_t i = 0; i < request.get_header_value_count("X-Model-Version"); ++i) {
            received.ModelVersion.push_back(request.get_header_value("X-Model-Version", i));
        }
        // Recorded before the wait, so a test can see that a request has arrived while its answer
        // is still held back.
        requests.push_back(std::move(received));
        released.wait_for(lock, LONGEST_WAIT, [this] { return !hanging; });
        // Read after the wait, so a status set by AnswerWith during a hang applies to the held
        // answer too.
        response.status = status;
        response.set_content("accepted", "text/plain");
    });
    // Binding happens here, before the thread starts, so the port is already known when Endpoint
    // is first called.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + LONGEST_WAIT;
    while (!server->is_running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackCollector::~LoopbackCollector() {
    // A handler still held by Hang would keep the server's thread from ending, and the join below
    // would wait for it.
    Release();
    // Stopping has an effect only on a running server. If stop came before the thread had begun to
    // listen, the join could wait forever.
    const auto until = std::chrono::steady_clock::now() + LONGEST_WAIT;
    while (!server->is_running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server->stop();
    if (thread.joinable()) {
        thread.join();
    }
}

std::string LoopbackCollector::Endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/events";
}

void LoopbackCollector::AnswerWith(int answer) {
    const std::lock_guard lock(mutex);
    status = answer;
}

void LoopbackCollector::Hang() {
    const std::lock_guard lock(mutex);
    hanging = true;
}

void LoopbackCollector::Release() {
    {
        const std::lock_guard lock(mutex);
        hanging = false;
    }
    // Notified after the mutex is given up, so a woken handler can take it at once.
    released.notify_all();
}

// Returns a copy made under the mutex, so the caller can walk through it while further requests
// arrive.
std::vector<LoopbackCollector::Received> LoopbackCollector::Requests() const {
    const std::lock_guard lock(mutex);
    return requests;
}

std::size_t LoopbackCollector::RequestCount() const {
    const std::lock_guard lock(mutex);
    return requests.size();
}

std::string LoopbackCollector::RefusedEndpoint() {
    std::string endpoint;
    {
        httplib::Server gone;
        endpoint =
            "http://127.0.0.1:" + std::to_string(gone.bind_to_any_port("127.0.0.1")) + "/events";
    }
    return endpoint;
}

// ---- AnalyticsFixture -------------------------------------------------------------------------

AnalyticsFixture::AnalyticsFixture()
    : preferences(engine::platform::PreferenceStore::InMemory()),
      platform(std::make_unique<engine::platform::PlatformInfo>(WebPlayer())) {
    installs.Add(*preferences).Add(*platform).Add(http);
    installs.Add<AnalyticsClock>(utcClock).Add<AnalyticsDataFolder>(dataFolder);
    http.AttachTo(GetEngine());
}

void AnalyticsFixture::TearDown() {
    EngineFixture::TearDown();
}

void AnalyticsFixture::UsePlatform(engine::platform::PlatformSettings settings) {
    auto next = std::make_unique<engine::platform::PlatformInfo>(std::move(settings));
    // The new object is installed before the old one is destroyed by the assignment below, so the
    // installed platform is never one that has gone. Moving the pointer leaves the object at the
    // same address.
    installs.Add(*next);
    platform = std::move(next);
}

engine::platform::PlatformSettings AnalyticsFixture::WebPlayer() {
    engine::platform::PlatformSettings settings;
    settings.Platform = "web";
    settings.AppVersion = "1.2.3";
    settings.OperatingSystemFamily = "Linux";
    settings.OperatingSystemVersion = "6.1";
    settings.InsideEditor = false;
    settings.InternetReachable = true;
    return settings;
}

bool AnalyticsFixture::StepUntil(const std::function<bool()>& done, double maxRealSeconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(maxRealSeconds));
    // The condition is checked before the deadline, so one that already holds succeeds without a
    // step, and one that becomes true in the last step still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ---- DataClientFixture ------------------------------------------------------------------------

DataClientFixture::DataClientFixture() {
    Nox::Data::RegisterDataTypes(engine::TypeRegistry::Instance());
    // The folder must exist before WriteAsset, because opening a file for writing does not create
    // its directories. The content must exist too, because WriteAsset refreshes its catalogue.
    std::filesystem::create_directories(contentFolder.Path() / "data");
    content = std::make_unique<engine::Content>(engine::ContentSettings{contentFolder.Path()});
    WriteAsset("DataClientConfig",
               R"({"productName": "pim", "productFamily": "pim-family", "useBufferType": "none"})");
    WriteAsset("SdkBuildConfig", R"({"dataEndpoint": "http://127.0.0.1:9/events"})");
}

void DataClientFixture::TearDown() {
    AnalyticsFixture::TearDown();
    // Dropped only after the base teardown has run, so the content is still there while that runs.
    content.reset();
}

void DataClientFixture::WriteAsset(const std::string& name, const std::string& json) {
    const auto file = contentFolder.Path() / "data" / (name + ".json");
    if (json.empty()) {
        // Removing a file that is not there is no error, so an asset may be removed twice.
        std::filesystem::remove(file);
    } else {
        // The temporary stream closes at the end of this statement, so the refresh below sees the
        // complete file.
        std::ofstream(file) << json;
    }
    content->Catalogue().Refresh();
}

Nox::Data::DataClient& DataClientFixture::MakeClient(std::optional<DataClientConfig> config,
                                                     const std::string& configAsset) {
    auto& holder = engine::GameObject::Create("Analytics");
    // An inactive object does not wake its components. This leaves time to set the asset name and
    // the configuration before SetActive(true) starts the client, which reads them as it wakes.
    holder.SetActive(false);
    auto& client = holder.AddComponent<Nox::Data::DataClient>();
    client.Config = configAsset;
    if (config) {
        client.SetConfig(std::move(*config));
    }
    holder.SetActive(true);
    return client;
}

DataClientConfig DataClientFixture::Unbuffered() {
    DataClientConfig config = MemoryConfig();
    config.useBufferType = DataClientConfig::BufferType::none;
    return config;
}

DataClientConfig DataClientFixture::Buffered(int bufferEvents) {
    return MemoryConfig(bufferEvents);
}

event::Event DataClientFixture::PostedEvent(std::size_t index) const {
    // An index past the last post throws std::out_of_range, which fails the test instead of
    // reading beyond the list.
    const auto posted = DecodeBody(http.Posts().at(index).Body);
    EXPECT_EQ(posted.events_size(), 1);
    return posted.events_size() > 0 ? posted.events(0) : event::Event();
}

std::vector<std::string> DataClientFixture::ErrorMessages() {
    return LogSink().Messages(engine::LogLevel::Error);
}

// ---- Wire helpers -----------------------------------------------------------------------------

event::Event NamedEvent(const std::string& name) {
    event::Event wire;
    wire.set_name(name);
    wire.set_type("custom");
    // Touching the sub-message marks it as present though it holds nothing, so has_content() is
    // true for these events.
    wire.mutable_content();
    return wire;
}

std::vector<std::string> Names(const event::EventSeq& sequence) {
    std::vector<std::string> names;
    for (const auto& wire : sequence.events()) {
        names.push_back(wire.name());
    }
    return names;
}

std::vector<std::string> BufferedNames(Buffer::IBuffer& buffer) {
    return Names(buffer.GetAll(false));
}

event::EventSeq DecodeBody(const std::string& body) {
    event::EventSeq sequence;
    EXPECT_TRUE(sequence.ParseFromString(body)) << "the body is not one EventSeq";
    return sequence;
}

// Sequence(3, 2) gives "e3" and "e4"; a count of 0 gives an empty list.
std::vector<std::string> Sequence(int first, int count) {
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
        names.push_back("e" + std::to_string(i));
    }
    return names;
}

DataClientConfig MemoryConfig(int bufferEvents) {
    DataClientConfig config;
    config.productName = "pim";
    config.productFamily = "pim-family";
    config.useBufferType = DataClientConfig::BufferType::memory;
    config.bufferEvents = bufferEvents;
    config.bufferSeconds = 3600;
    return config;
}

SdkBuildConfig BuildConfig(std::string endpoint) {
    SdkBuildConfig build;
    build.dataEndpoint = std::move(endpoint);
    return build;
}

}  // namespace Nox::Data::testing
