#include "app/GameRuntime.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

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
#include "engine/core/ServiceSlot.h"
#include "engine/input/Input.h"
#include "engine/input/KeyTiltFeed.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/device/PlatformInfo.h"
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

// The scene the game starts in (see Open); nothing, with one line on `errors`, when the content
// has no scene of that name.
std::optional<std::string> FirstSceneOf(const AppOptions& options, const engine::Content& content,
                                        const std::filesystem::path& root, std::ostream& errors) {
    std::string first = options.Scene;
    if (first.empty() && content.BuildListFromAsset()) {
        first = engine::Engine::Current().Scenes().BuildList().front();
    } else if (first.empty()) {
        // Scenes in name order would start the game in whichever sorts first (a level, past the
        // profiles and the menu), so the game's own first scene is named instead.
        first = GameRuntime::START_SCENE;
        errors << "pim: the content in " << root.string()
               << " has no readable build list (data/BuildList.json), so the game starts at its "
                  "start scene '"
               << first << "'\n";
    }
    if (content.Catalogue().FindFile(engine::AssetKind::Scene, first) == nullptr) {
        errors << "pim: no scene called '" << first << "' in " << root.string() << "\n";
        return std::nullopt;
    }
    return first;
}

// The language asked for is spoken, or Swedish with a warning when the content has no table for
// it; without one the system's language is taken when the content has it.
std::unique_ptr<engine::text::Strings> StringsOf(const engine::AssetCatalogue& catalogue,
                                                 const std::string& language) {
    auto strings =
        std::make_unique<engine::text::Strings>(engine::text::Strings::LoadTables(catalogue));
    if (!language.empty()) {
        strings->SetLanguage(language);
    } else {
        strings->SetLanguage(engine::text::ChooseLanguage(
            strings->Languages(), std::nullopt,
            engine::text::SystemLanguages([](const char* name) { return std::getenv(name); })));
    }
    return strings;
}

// The characters that walk the menu room are small: the shelf they walk is 1.4 units deep and
// the machines on it under a unit high, so the floor is found in cells of 4 cm for walkers 10 cm
// across and 40 cm tall.
engine::nav::NavWorldSettings NavSettings() {
    engine::nav::NavWorldSettings settings;
    settings.CellSize = 0.04F;
    settings.CellHeight = 0.02F;
    settings.AgentRadius = 0.1F;
    settings.AgentHeight = 0.4F;
    settings.AgentMaxClimb = 0.08F;
    settings.QueryReach = 1.0F;
    return settings;
}

}  // namespace

// Declared in the order they are made. The services come first and the installs of every
// process-wide one right after them, so the installs are undone only once the engine is gone
// (components reach the services while the scenes are torn down) and before the services die.
// The engine's side is torn down by hand in ~GameRuntime, since the systems must leave the
// engine before it goes.
struct GameRuntime::Parts {
    std::optional<engine::platform::DataFolder> dataFolder;
    std::string analyticsEndpoint;
    std::unique_ptr<engine::platform::PreferenceStore> preferences;
    engine::platform::HttpClient http;
    engine::platform::PlatformInfo platform;
    engine::input::Input input;
    engine::input::KeyTiltFeed tilt;
    std::unique_ptr<engine::audio::AudioService> audio;
    std::unique_ptr<engine::text::Strings> strings;
    engine::Connection languageChanged;
    engine::ServiceInstallList installs;
    CountingLogSink* log = nullptr;
    // A headless run's wall clock: the frames played so far, so that what reads real time
    // (press-and-hold buttons, work spread over frames by a time budget) runs the same every time.
    double playedSeconds = 0.0;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::physics2d::PhysicsWorld2D> physics2d;
    std::unique_ptr<engine::ui::UiInputBridge> uiInput;
    std::unique_ptr<engine::physics3d::PhysicsWorld> physics3d;
    std::unique_ptr<engine::nav::NavWorld> nav;
    std::unique_ptr<engine::render::RenderSystem> render;
    std::unique_ptr<engine::ui::UiOverlay> overlay;

    void Compose(const AppOptions& options, const std::filesystem::path& root,
                 std::unique_ptr<engine::render::RenderTarget> target, RunMode mode);
    // Every process-wide service of the run, from one list.
    void InstallServices();
};

void GameRuntime::Parts::Compose(const AppOptions& options, const std::filesystem::path& root,
                                 std::unique_ptr<engine::render::RenderTarget> target,
                                 const RunMode mode) {
    dataFolder = engine::platform::DataFolder::Resolve(options.DataDir);
    dataFolder->Ensure();
    analyticsEndpoint = options.AnalyticsEndpoint;
    preferences = engine::platform::PreferenceStore::OpenInFolder(*dataFolder);

    engine::EngineSettings settings;
    auto sink = std::make_unique<CountingLogSink>();
    log = sink.get();
    settings.LogSink = std::move(sink);
    if (mode == RunMode::Windowed) {
        settings.RandomSeed =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    } else {
        settings.WallClockSeconds = [this] { return playedSeconds; };
    }
    engine = std::make_unique<engine::Engine>(std::move(settings));
    preferences->AttachTo(*engine);
    http.AttachTo(*engine);

    RegisterAllTypes();
    content = std::make_unique<engine::Content>(engine::ContentSettings{root});
    strings = StringsOf(content->Catalogue(), options.Language);
    strings->AttachTo(*engine);
    // Input first, so touches reach the user interface and the audio clock in the same frame.
    engine->AddSystem(input);
    // No desktop has an accelerometer: keys tilt one, in a window and from input scripts alike.
    input.AddFeed(tilt);
    physics2d = std::make_unique<engine::physics2d::PhysicsWorld2D>(*engine);
    uiInput = std::make_unique<engine::ui::UiInputBridge>(*engine);
    audio = std::make_unique<engine::audio::AudioService>(MakeBackend(mode, root),
                                                          SoundsOf(content->Catalogue()));
    audio->AttachTo(*engine);
    // Spoken lines follow the language on screen, and Swedish when a line lacks it.
    const auto speakLanguage = [this] {
        audio->SetLanguages({strings->Language(), std::string(engine::text::DEFAULT_LANGUAGE)});
    };
    speakLanguage();
    languageChanged = strings->LanguageChanged().Subscribe(speakLanguage);
    InstallServices();
    physics3d = std::make_unique<engine::physics3d::PhysicsWorld>(*engine);
    nav = std::make_unique<engine::nav::NavWorld>(*engine, NavSettings());

    engine::render::RenderSettings renderSettings;
    renderSettings.ContentRoot = root;
    // The content's own shader programs when it has them (a test's small content has none).
    if (std::error_code missing; std::filesystem::is_directory(root / "shaders", missing)) {
        renderSettings.ShaderFolder = root / "shaders";
    }
    render = std::make_unique<engine::render::RenderSystem>(*engine, std::move(target),
                                                            std::move(renderSettings));
    overlay = std::make_unique<engine::ui::UiOverlay>(*render);
    input.SetScreenSize(render->Target().Size());
}

void GameRuntime::Parts::InstallServices() {
    installs.Add(*preferences).Add(http).Add(input).Add(*audio).Add(*strings);
    installs.Add<Nox::Data::AnalyticsDataFolder>(*dataFolder);
    // A program that runs the game inside itself (a test harness) may have fixed the platform's
    // answers already; the game then plays on those.
    if (!engine::platform::PlatformInfo::HasCurrent()) {
        installs.Add(platform);
    }
    if (!analyticsEndpoint.empty()) {
        installs.Add<Nox::Data::DataEndpointOverride>(analyticsEndpoint);
    }
}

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
    parts.Compose(options, *root, std::move(target), mode);
    runtime->contentRoot = *root;
    runtime->dataPath = parts.dataFolder->Path();
    runtime->engine = parts.engine.get();
    runtime->input = &parts.input;
    runtime->render = parts.render.get();

    const auto firstScene = FirstSceneOf(options, *parts.content, *root, errors);
    if (!firstScene) {
        // Nothing ran yet, so there is nothing to tell the game or to save.
        runtime->quit = true;
        return nullptr;
    }
    runtime->firstScene = *firstScene;
    parts.engine->Scenes().LoadSceneAsync(runtime->firstScene, engine::LoadMode::Single);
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
    p.nav.reset();
    p.physics3d.reset();
    p.uiInput.reset();
    if (p.audio) {
        p.audio->Detach();
    }
    if (p.engine) {
        p.engine->RemoveSystem(p.input);
    }
    p.input.RemoveFeed(p.tilt);
    // Before the scenes are torn down, so that no contact exit reaches a component on its way out.
    p.physics2d.reset();
    p.strings.reset();
    p.content.reset();
    // The scene list is read once per content; the next runtime may bring other content.
    Pim::SceneList::UseAsset(std::nullopt);
    p.engine.reset();
    // The profiles in memory came from this run's data folder (and were saved there while the
    // scenes were torn down); the next runtime loads its own. The installs go with the parts.
    Pim::Users::UserData::SetBackend(nullptr);
}

void GameRuntime::Step(const double frameSeconds) {
    engine->Step(frameSeconds);
    parts->playedSeconds += frameSeconds;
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
