#include "app/GameRuntime.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "app/ContentRoot.h"
#include "app/TypeRegistration.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundLibraryContent.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/http/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Strings.h"
#include "engine/ui/draw/UiOverlay.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/data/DataClient.h"
#include "game/data/DataServices.h"
#include "game/data/SdkBuildConfig.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SceneList.h"
#include "game/users/UserData.h"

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

std::unique_ptr<engine::audio::IAudioBackend> MakeBackend(RunMode mode,
                                                          const std::filesystem::path& root) {
    if (mode == RunMode::Headless) {
        return std::make_unique<engine::audio::RecordingAudioBackend>();
    }
    engine::audio::SdlMixerSettings settings;
    settings.ContentRoot = root;
    return engine::audio::MakeAudioBackend(settings);
}

// Content without a sound library (small test content, say) plays nothing and says nothing; a
// group asked for by name still warns once when it cannot play.
engine::audio::SoundLibrary SoundsOf(const engine::AssetCatalogue& catalogue) {
    if (catalogue.FindFile(engine::AssetKind::Data, engine::audio::SOUND_GROUPS_ASSET) == nullptr) {
        return {};
    }
    return engine::audio::LoadSoundLibrary(catalogue);
}

}  // namespace

// Declared in the order they are made; torn down by hand in ~GameRuntime, since the systems
// must leave the engine before it goes while the services stay until after it.
struct GameRuntime::Parts {
    std::optional<engine::platform::DataFolder> dataFolder;
    std::unique_ptr<engine::platform::PreferenceStore> preferences;
    engine::platform::HttpClient http;
    std::optional<ServiceInstallation> services;
    engine::input::Input input;
    std::unique_ptr<engine::audio::AudioService> audio;
    CountingLogSink* log = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::text::Strings> strings;
    std::unique_ptr<engine::ui::UiInputBridge> uiInput;
    std::unique_ptr<engine::physics3d::PhysicsWorld> physics3d;
    std::unique_ptr<engine::render::RenderSystem> render;
    std::unique_ptr<engine::ui::UiOverlay> overlay;
};

GameRuntime::GameRuntime() : parts(std::make_unique<Parts>()) {}

std::unique_ptr<GameRuntime> GameRuntime::Open(const AppOptions& options,
                                               std::unique_ptr<engine::render::RenderTarget> target,
                                               const RunMode mode, std::ostream& errors) {
    const auto root = FindContentRoot(options.ContentDir);
    if (!root) {
        errors << "pim: no content folder "
               << (options.ContentDir.empty() ? std::string("found (use --content DIR)")
                                              : "at '" + options.ContentDir + "'")
               << "\n";
        return nullptr;
    }

    if (options.Level && (*options.Level < Pim::LevelManager::MinLevel ||
                          *options.Level > Pim::LevelManager::MaxLevel)) {
        errors << "pim: there is no level " << *options.Level << " (levels are "
               << Pim::LevelManager::MinLevel << " to " << Pim::LevelManager::MaxLevel << ")\n";
        return nullptr;
    }

    std::unique_ptr<GameRuntime> runtime(new GameRuntime());
    Parts& parts = *runtime->parts;
    runtime->contentRoot = *root;
    parts.dataFolder = engine::platform::DataFolder::Resolve(options.DataDir);
    parts.dataFolder->Ensure();
    runtime->dataPath = parts.dataFolder->Path();
    parts.preferences = engine::platform::PreferenceStore::OpenInFolder(*parts.dataFolder);
    parts.services.emplace(*parts.preferences, parts.http, *parts.dataFolder,
                           options.AnalyticsEndpoint);

    engine::EngineSettings settings;
    auto sink = std::make_unique<CountingLogSink>();
    parts.log = sink.get();
    settings.LogSink = std::move(sink);
    if (mode == RunMode::Windowed) {
        settings.RandomSeed =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    parts.engine = std::make_unique<engine::Engine>(std::move(settings));
    engine::Engine& engine = *parts.engine;
    runtime->engine = &engine;
    parts.preferences->AttachTo(engine);
    parts.http.AttachTo(engine);

    RegisterAllTypes();
    parts.content = std::make_unique<engine::Content>(engine::ContentSettings{*root});
    // The language asked for is spoken, or Swedish with a warning when the content has no
    // table for it; without one the system's language is taken when the content has it.
    parts.strings = std::make_unique<engine::text::Strings>(
        engine::text::Strings::LoadTables(parts.content->Catalogue()));
    if (!options.Language.empty()) {
        parts.strings->SetLanguage(options.Language);
    } else {
        parts.strings->SetLanguage(engine::text::ChooseLanguage(
            parts.strings->Languages(), std::nullopt,
            engine::text::SystemLanguages([](const char* name) { return std::getenv(name); })));
    }
    parts.strings->AttachTo(engine);
    engine::text::Strings::SetCurrent(parts.strings.get());

    // Input first, so touches reach the user interface and the audio clock in the same frame.
    engine.AddSystem(parts.input);
    engine::input::Input::SetCurrent(&parts.input);
    runtime->input = &parts.input;
    parts.uiInput = std::make_unique<engine::ui::UiInputBridge>(engine);

    parts.audio = std::make_unique<engine::audio::AudioService>(
        MakeBackend(mode, *root), SoundsOf(parts.content->Catalogue()));
    parts.audio->AttachTo(engine);
    engine::audio::AudioService::SetCurrent(parts.audio.get());

    parts.physics3d = std::make_unique<engine::physics3d::PhysicsWorld>(engine);

    engine::render::RenderSettings renderSettings;
    renderSettings.ContentRoot = *root;
    parts.render = std::make_unique<engine::render::RenderSystem>(engine, std::move(target),
                                                                  std::move(renderSettings));
    runtime->render = parts.render.get();
    parts.overlay = std::make_unique<engine::ui::UiOverlay>(*parts.render);
    parts.input.SetScreenSize(parts.render->Target().Size());

    if (!options.Scene.empty()) {
        runtime->firstScene = options.Scene;
    } else if (parts.content->BuildListFromAsset()) {
        runtime->firstScene = engine.Scenes().BuildList().front();
    } else {
        // Scenes in name order would start the game in whichever sorts first (a level, past the
        // profiles and the menu), so the game's own first scene is named instead.
        runtime->firstScene = START_SCENE;
        errors << "pim: the content in " << root->string()
               << " has no readable build list (data/BuildList.json), so the game starts at its "
                  "start scene '"
               << START_SCENE << "'\n";
    }
    if (parts.content->Catalogue().FindFile(engine::AssetKind::Scene, runtime->firstScene) ==
        nullptr) {
        errors << "pim: no scene called '" << runtime->firstScene << "' in " << root->string()
               << "\n";
        // Nothing ran yet, so there is nothing to tell the game or to save.
        runtime->quit = true;
        return nullptr;
    }
    engine.Scenes().LoadSceneAsync(runtime->firstScene, engine::LoadMode::Single);
    if (options.Level) {
        const bool hasMenu = parts.content->Catalogue().FindFile(
                                 engine::AssetKind::Scene, LevelRequest::MENU_SCENE) != nullptr;
        runtime->levelRequest.emplace(
            *options.Level, hasMenu ? std::string(LevelRequest::MENU_SCENE) : runtime->firstScene);
    }
    return runtime;
}

GameRuntime::~GameRuntime() {
    Quit();
    Parts& p = *parts;
    p.overlay.reset();
    p.render.reset();
    p.physics3d.reset();
    p.uiInput.reset();
    if (p.audio) {
        p.audio->Detach();
    }
    if (p.engine) {
        p.engine->RemoveSystem(p.input);
    }
    engine::text::Strings::SetCurrent(nullptr);
    p.strings.reset();
    p.content.reset();
    // The scene list is read once per content; the next runtime may bring other content.
    Pim::SceneList::UseAsset(std::nullopt);
    p.engine.reset();
    // The profiles in memory came from this run's data folder (and were saved there while the
    // scenes were torn down); the next runtime loads its own.
    Pim::Users::UserData::SetBackend(nullptr);
    engine::audio::AudioService::SetCurrent(nullptr);
    p.audio.reset();
    engine::input::Input::SetCurrent(nullptr);
    p.services.reset();
}

void GameRuntime::Step(const double frameSeconds) {
    engine->Step(frameSeconds);
    ++frames;
    if (levelRequest) {
        levelRequest->AfterFrame(ActiveSceneName());
    }
}

void GameRuntime::Quit() {
    if (quit) {
        return;
    }
    quit = true;
    engine->NotifyQuit();
    Nox::Data::DataClient::FinishPendingPosts(QUIT_POST_GRACE_SECONDS);
    parts->preferences->Save();
}

std::string GameRuntime::ActiveSceneName() {
    return std::string(engine->Scenes().ActiveScene().Name());
}

int GameRuntime::Warnings() const {
    return parts->log->Warnings();
}

int GameRuntime::Errors() const {
    return parts->log->Errors();
}

}  // namespace pim::app
