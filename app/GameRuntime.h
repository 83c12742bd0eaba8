#pragma once
// The running game without its loop: the platform services, the engine, the content, and the
// input, audio, drawing and user-interface systems, installed in the order the frame needs them.
// The headless and the windowed mains each make one and step it; everything they share lives
// here, so both modes start, play and quit the same way.
//
// The process-wide services (preference store, HTTP client, platform info, input, audio, string
// tables, the analytics data folder and collector endpoint) are installed from one list while
// the runtime lives and outlive the engine, so components still reach them while the scenes are
// torn down (profiles and the analytics client save then). One runtime exists at a time.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/LevelRequest.h"

namespace engine {
class Engine;
class Content;
}  // namespace engine
namespace engine::input {
class Input;
}
namespace engine::render {
class RenderSystem;
class RenderTarget;
}  // namespace engine::render

namespace pim::app {

// What the runtime plays on.
enum class RunMode {
    // A person at a window: sound through the sound card (SDL_mixer, or silence with one warning
    // when it cannot open) and the shared random generator seeded from the clock.
    Windowed,
    // A script or a test: sounds only written down, a fixed seed and a wall clock that moves with
    // the frames played, so two runs with the same content and options do exactly the same.
    Headless,
};

class GameRuntime {
public:
    // The first scene of the game, whose GameStart makes the first profile and opens the menu.
    // The game starts here when the content has no readable build list to name its first scene.
    static constexpr const char* START_SCENE = "start";

    // Size of the off-screen frame a headless run draws, pixels.
    static constexpr int HEADLESS_WIDTH = 1280;
    static constexpr int HEADLESS_HEIGHT = 720;

    // Finds the content, installs the services, makes the engine and its systems drawing into
    // `target`, and starts loading options.Scene, else the first scene of the content's build
    // list, else (no readable build list, which gets one line on `errors`) START_SCENE. Null,
    // with one line on `errors`, when the content or that scene cannot be found, or
    // options.Level is no level of the calendar.
    static std::unique_ptr<GameRuntime> Open(const AppOptions& options,
                                             std::unique_ptr<engine::render::RenderTarget> target,
                                             RunMode mode, std::ostream& errors);
    // Quits the game first if Quit was not called.
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // One frame of `frameSeconds` of unscaled time; opens the requested level once start-up is
    // over (see AppOptions::Level).
    void Step(double frameSeconds);

    // Tells the game it is quitting, waits a short while for analytics posts in flight, and
    // saves. Later calls do nothing.
    void Quit();

    engine::Engine& Engine() { return *engine; }
    engine::input::Input& Input() { return *input; }
    engine::render::RenderSystem& Render() { return *render; }
    const std::filesystem::path& ContentRoot() const { return contentRoot; }
    const std::filesystem::path& DataFolder() const { return dataPath; }
    const std::string& FirstScene() const { return firstScene; }
    // The --level request and how far it got; null without one.
    const LevelRequest* Level() const { return levelRequest ? &*levelRequest : nullptr; }

    // Frames stepped so far.
    int Frames() const { return frames; }
    // The name of the active scene now.
    std::string ActiveSceneName();
    // Warnings and errors logged since Open.
    int Warnings() const;
    int Errors() const;

private:
    struct Parts;

    GameRuntime();

    std::unique_ptr<Parts> parts;
    engine::Engine* engine = nullptr;
    engine::input::Input* input = nullptr;
    engine::render::RenderSystem* render = nullptr;
    std::filesystem::path contentRoot;
    std::filesystem::path dataPath;
    std::string firstScene;
    std::optional<LevelRequest> levelRequest;
    int frames = 0;
    bool quit = false;
};

}  // namespace pim::app
