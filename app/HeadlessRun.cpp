#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <ostream>

#include "app/ContentRoot.h"
#include "app/TypeRegistration.h"
#include "app/smoke/SmokeComponents.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/http/HttpClient.h"
#include "game/data/DataClient.h"
#include "game/data/DataServices.h"
#include "game/data/SdkBuildConfig.h"

namespace pim::app {
namespace {

// Passes every entry on to standard error and counts warnings and errors for the summary.
class CountingLogSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.Level == engine::LogLevel::Warning) {
            ++warnings;
        } else if (entry.Level == engine::LogLevel::Error) {
            ++errors;
        }
        forward.Write(entry);
    }

    int Warnings() const { return warnings; }
    int Errors() const { return errors; }

private:
    engine::StdErrLogSink forward;
    int warnings = 0;
    int errors = 0;
};

// Longest the app waits at quit for an analytics post in flight, seconds of real time. Events of
// a post that does not finish in time stay in the device buffer for the next start.
constexpr double QUIT_POST_GRACE_SECONDS = 2.0;

// Undoes the process-wide installations of one run, so a second run in the same process (the
// tests) starts clean.
struct ServiceInstallation {
    ServiceInstallation(engine::platform::PreferenceStore& preferences,
                        engine::platform::IHttpClient& http,
                        const engine::platform::DataFolder& dataFolder,
                        const std::string& analyticsEndpoint) {
        engine::platform::PreferenceStore::SetCurrent(&preferences);
        engine::platform::IHttpClient::SetCurrent(&http);
        Nox::Data::DataServices::SetDataFolder(dataFolder);
        if (!analyticsEndpoint.empty()) {
            Nox::Data::SdkBuildConfig::SetDataEndpointOverride(analyticsEndpoint);
        }
    }
    ~ServiceInstallation() {
        Nox::Data::SdkBuildConfig::SetDataEndpointOverride(std::nullopt);
        Nox::Data::DataServices::SetDataFolder(std::nullopt);
        engine::platform::IHttpClient::SetCurrent(nullptr);
        engine::platform::PreferenceStore::SetCurrent(nullptr);
    }
    ServiceInstallation(const ServiceInstallation&) = delete;
    ServiceInstallation& operator=(const ServiceInstallation&) = delete;
};

int FrameCount(const AppOptions& options) {
    if (options.Frames) {
        return *options.Frames;
    }
    const double seconds = options.Seconds.value_or(AppOptions::DEFAULT_HEADLESS_SECONDS);
    return std::max(1, static_cast<int>(std::ceil(seconds / AppOptions::FRAME_SECONDS - 1e-9)));
}

// One line about the smoke components, when the scene has any.
void ReportSmoke(std::ostream& out) {
    const auto spawners = engine::FindObjectsOfType<smoke::Spawner>();
    const auto pulses = engine::FindObjectsOfType<smoke::Pulse>();
    if (spawners.empty() && pulses.empty()) {
        return;
    }
    int spawned = 0;
    for (const smoke::Spawner* spawner : spawners) {
        spawned += spawner->Spawned();
    }
    int beats = 0;
    for (const smoke::Pulse* pulse : pulses) {
        beats += pulse->Beats();
    }
    out << "pim: " << spawned << " objects copied from templates, " << beats
        << " routine beats counted by " << pulses.size() << " pulse components\n";
}

}  // namespace

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& errors) {
    const auto contentRoot = FindContentRoot(options.ContentDir);
    if (!contentRoot) {
        errors << "pim: no content folder "
               << (options.ContentDir.empty() ? std::string("found (use --content DIR)")
                                              : "at '" + options.ContentDir + "'")
               << "\n";
        return 1;
    }

    // The services outlive the engine, so components still reach them while the scenes are torn
    // down (profiles and the analytics client save then).
    const auto dataFolder = engine::platform::DataFolder::Resolve(options.DataDir);
    dataFolder.Ensure();
    const auto preferences = engine::platform::PreferenceStore::OpenInFolder(dataFolder);
    engine::platform::HttpClient http;
    const ServiceInstallation services(*preferences, http, dataFolder, options.AnalyticsEndpoint);

    engine::EngineSettings settings;
    auto sink = std::make_unique<CountingLogSink>();
    CountingLogSink& log = *sink;
    settings.LogSink = std::move(sink);
    engine::Engine engine(std::move(settings));
    preferences->AttachTo(engine);
    http.AttachTo(engine);

    RegisterAllTypes();
    engine::Content content(engine::ContentSettings{*contentRoot});

    const auto& buildList = engine.Scenes().BuildList();
    const std::string sceneName =
        !options.Scene.empty() ? options.Scene : (buildList.empty() ? "" : buildList.front());
    if (sceneName.empty() ||
        content.Catalogue().FindFile(engine::AssetKind::Scene, sceneName) == nullptr) {
        errors << "pim: no scene "
               << (sceneName.empty() ? std::string("to open: the build list is empty")
                                     : "called '" + sceneName + "'")
               << " in " << contentRoot->string() << "\n";
        return 1;
    }

    out << "pim: running headless (no window yet) from " << contentRoot->string() << ", saving to "
        << dataFolder.Path().string() << "\n";
    engine.Scenes().LoadSceneAsync(sceneName, engine::LoadMode::Single);

    const int frames = FrameCount(options);
    for (int frame = 0; frame < frames; ++frame) {
        engine.Step(AppOptions::FRAME_SECONDS);
    }

    const std::size_t objects = engine::FindAllObjects(engine::IncludeInactive::Yes).size();
    const std::string activeScene(engine.Scenes().ActiveScene().Name());
    const double gameSeconds = engine.Time().Time();
    ReportSmoke(out);
    engine.NotifyQuit();
    Nox::Data::DataClient::FinishPendingPosts(QUIT_POST_GRACE_SECONDS);
    preferences->Save();

    out << "pim: ran " << frames << " frames (" << std::fixed << std::setprecision(2) << gameSeconds
        << " s of game time) in scene '" << activeScene << "' with " << objects << " objects; "
        << log.Warnings() << " warnings, " << log.Errors() << " errors\n";
    return 0;
}

}  // namespace pim::app
