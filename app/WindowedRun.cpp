/*
 * Plays the game in a window, in real time, until the player closes it. Each turn of the loop
 * drains SDL's events, measures the time since the previous turn and steps the runtime once by it.
 * Quit, close and pause events are handled here, and the others go to the input feed. An empty
 * result tells the caller that no window was made, while a number is a final exit code.
 */
#include "app/WindowedRun.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <ostream>

#include <SDL.h>

#include "app/GameRuntime.h"
#include "app/WindowShape.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputFeed.h"
#include "engine/render/WindowTarget.h"

namespace pim::app {
namespace {

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so the
// game does not leap ahead when it resumes.
constexpr double LONGEST_FRAME_SECONDS = 0.1;

// A variable set to an empty string counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

std::optional<int> RunWindowed(const AppOptions& options, std::ostream& out, std::ostream& errors) {
    const glm::ivec2 wanted = options.Size.value_or(DEFAULT_WINDOW_SIZE);
    engine::render::WindowSettings settings;
    settings.Width = wanted.x;
    settings.Height = wanted.y;
    auto window = engine::render::WindowTarget::Create(settings);
    if (!window) {
        return std::nullopt;
    }
    // Taken before the window is moved into the runtime, because the close check in the loop still
    // needs it.
    SDL_Window& sdlWindow = window->Window();
    ShapeWindow(sdlWindow, wanted);
    auto runtime = GameRuntime::Open(options, std::move(window), RunMode::Windowed, errors);
    if (!runtime) {
        return 1;
    }
    out << "pim: playing in a window from " << runtime->ContentRoot().string() << ", saving to "
        << runtime->DataFolder().string() << "\n";

    engine::input::SdlInputFeed feed(runtime->Input());
    SDL_StartTextInput();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // Started after the content has opened, so loading time is not counted in the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    bool levelProblemSaid = false;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
                runtime->Engine().NotifyPause(true);
            } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
                runtime->Engine().NotifyPause(false);
            } else if (event.type == SDL_WINDOWEVENT &&
                       event.window.event == SDL_WINDOWEVENT_CLOSE &&
                       event.window.windowID == SDL_GetWindowID(&sdlWindow)) {
                running = false;
            } else {
                feed.Handle(event);
            }
        }
        // The queue is emptied first, then the loop ends without stepping another frame.
        if (!running) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = std::clamp(static_cast<double>(now - last) / ticksPerSecond, 0.0,
                                          LONGEST_FRAME_SECONDS);
        // Set to the real time, not the clamped one, so time cut from a long frame is dropped and
        // not caught up later.
        last = now;
        runtime->Step(seconds);
        const LevelRequest* level = runtime->Level();
        // A failed level stays failed, so the flag keeps the message from repeating every frame.
        // Unlike the headless run, play goes on and the exit code is still 0.
        if (!levelProblemSaid && level != nullptr &&
            level->Progress() == LevelRequest::State::Failed) {
            out << "pim: " << level->Problem() << "; the menu stays open\n";
            levelProblemSaid = true;
        }
    }
    SDL_StopTextInput();

    // Scene and clock are read before Quit, so the summary describes the game as play left it.
    const std::string activeScene = runtime->ActiveSceneName();
    const double gameSeconds = runtime->Engine().Time().Time();
    runtime->Quit();
    out << "pim: played " << runtime->Frames() << " frames (" << std::fixed << std::setprecision(2)
        << gameSeconds << " s of game time), last in scene '" << activeScene << "'; "
        << runtime->Warnings() << " warnings, " << runtime->Errors() << " errors\n";
    return 0;
}

}  // namespace pim::app
