#include "app/HeadlessRun.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>

#include "app/GameRuntime.h"
#include "app/smoke/SmokeComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"

namespace pim::app {
namespace {

// `seconds` is bounded where it is read (the command line, the script), so the frame count fits
// an int with room to spare.
int FramesFor(double seconds) {
    assert(seconds >= 0.0 &&
           seconds <= AppOptions::MAX_RUN_SECONDS + AppOptions::SCRIPT_TAIL_SECONDS);
    return std::max(1, static_cast<int>(std::ceil(seconds / AppOptions::FRAME_SECONDS - 1e-9)));
}

int FrameCount(const AppOptions& options, const engine::input::InputScriptPlayer* script) {
    if (options.Frames) {
        return *options.Frames;
    }
    if (options.Seconds) {
        return FramesFor(*options.Seconds);
    }
    if (script != nullptr) {
        return FramesFor(script->DurationSeconds() + AppOptions::SCRIPT_TAIL_SECONDS);
    }
    return FramesFor(AppOptions::DEFAULT_HEADLESS_SECONDS);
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

// Screenshot names become file names: anything but letters, digits, '-' and '_' turns into '_'.
std::string FileNameFor(const std::string& name) {
    std::string file = name.empty() ? std::string("screenshot") : name;
    for (char& c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) {
            c = '_';
        }
    }
    return file + ".png";
}

// Saves the frames the run is asked to keep and counts them.
class ScreenshotTaker {
public:
    ScreenshotTaker(engine::render::RenderSystem& render, std::filesystem::path folder)
        : render(render), folder(std::move(folder)) {}

    void Save(const std::string& fileName) {
        if (folder.empty()) {
            ++skipped;
            return;
        }
        if (render.SaveScreenshot(folder / fileName)) {
            ++saved;
        }
    }

    int Saved() const { return saved; }
    int Skipped() const { return skipped; }
    const std::filesystem::path& Folder() const { return folder; }

private:
    engine::render::RenderSystem& render;
    std::filesystem::path folder;
    int saved = 0;
    int skipped = 0;
};

// A screenshot step of the script fires while a frame reads its input and saves what the frame
// before it showed, so that frame must be drawn. A second player of the same script, on an input
// service of its own, runs one frame ahead of the real one and says when that is: the same code
// on the same clock (each frame adds the same frame time) fires the step in the same frame.
class ScriptLookahead {
public:
    // Starts the copy at the real input's clock, as the real player starts.
    ScriptLookahead(const std::vector<engine::input::ScriptEntry>& entries,
                    const engine::input::Input& real)
        : player(entries) {
        input.SetScreenSize(real.ScreenSize());
        input.Advance(real.ElapsedSeconds());
        player.OnScreenshot = [this](const std::string&) { fired = true; };
        player.Play(input);
    }

    // Plays the copy's next frame of `frameSeconds`: whether a screenshot step fired in it.
    bool NextFrameFiresAScreenshot(double frameSeconds) {
        fired = false;
        input.Advance(frameSeconds);
        return fired;
    }

private:
    engine::input::Input input;
    engine::input::InputScriptPlayer player;
    bool fired = false;
};

}  // namespace

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& errors,
                const HeadlessDrawing drawing, const std::function<void(GameRuntime&)>& atEnd) {
    std::optional<engine::input::InputScript> script;
    if (!options.ScriptFile.empty()) {
        script = engine::input::ReadInputScriptFile(options.ScriptFile);
        for (const engine::input::ScriptError& error : script->Errors) {
            errors << "pim: script " << options.ScriptFile << ": " << error.Message << "\n";
            // An unreadable file is the one error numbered 0: there is no script to play.
            if (error.Number == 0) {
                return 1;
            }
        }
    }
    if (!options.ScreenshotDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.ScreenshotDir, error);
        if (error) {
            errors << "pim: cannot make the screenshot folder '" << options.ScreenshotDir
                   << "': " << error.message() << "\n";
            return 1;
        }
    }

    const glm::ivec2 size = options.Size.value_or(
        glm::ivec2(GameRuntime::HEADLESS_WIDTH, GameRuntime::HEADLESS_HEIGHT));
    auto target = engine::render::OffscreenTarget::Create(size.x, size.y);
    if (!target) {
        errors << "pim: cannot make the off-screen frame to draw into\n";
        return 1;
    }
    auto runtime = GameRuntime::Open(options, std::move(target), RunMode::Headless, errors);
    if (!runtime) {
        return 1;
    }
    out << "pim: running headless from " << runtime->ContentRoot().string() << ", saving to "
        << runtime->DataFolder().string() << "\n";

    ScreenshotTaker screenshots(runtime->Render(), options.ScreenshotDir);
    std::optional<engine::input::InputScriptPlayer> player;
    std::optional<ScriptLookahead> lookahead;
    if (script) {
        lookahead.emplace(script->Entries, runtime->Input());
        player.emplace(script->Entries);
        player->OnScreenshot = [&screenshots](const std::string& name) {
            screenshots.Save(FileNameFor(name));
        };
        player->Play(runtime->Input());
    }

    const int frames = FrameCount(options, player ? &*player : nullptr);
    const std::optional<int> everyFrames =
        options.ScreenshotEverySeconds ? std::optional(FramesFor(*options.ScreenshotEverySeconds))
                                       : std::nullopt;
    const LevelRequest* level = runtime->Level();
    const auto levelFailed = [level] {
        return level != nullptr && level->Progress() == LevelRequest::State::Failed;
    };
    if (drawing == HeadlessDrawing::SavedFramesOnly) {
        runtime->Render().SetFrameDrawing(engine::render::FrameDrawing::OnRequest);
    }
    // A step that fires in the first frame shows the frame before any was drawn.
    if (lookahead) {
        lookahead->NextFrameFiresAScreenshot(AppOptions::FRAME_SECONDS);
    }
    int frame = 0;
    // A level that cannot be opened ends the run at once: the rest would only show the menu.
    while (frame < frames && !levelFailed()) {
        ++frame;
        const bool savedEvery = everyFrames && frame % *everyFrames == 0;
        const bool savedByScript =
            lookahead && lookahead->NextFrameFiresAScreenshot(AppOptions::FRAME_SECONDS);
        if (savedEvery || savedByScript) {
            runtime->Render().DrawNextFrame();
        }
        runtime->Step(AppOptions::FRAME_SECONDS);
        if (savedEvery) {
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%06d.png", frame);
            screenshots.Save(name);
        }
    }
    if (player) {
        player->Stop();
    }
    if (atEnd) {
        atEnd(*runtime);
    }

    const std::size_t objects = engine::FindAllObjects(engine::IncludeInactive::Yes).size();
    const std::string activeScene = runtime->ActiveSceneName();
    const double gameSeconds = runtime->Engine().Time().Time();
    ReportSmoke(out);
    runtime->Quit();

    if (screenshots.Saved() > 0) {
        out << "pim: saved " << screenshots.Saved() << " screenshots in "
            << std::filesystem::absolute(screenshots.Folder()).lexically_normal().string() << "\n";
    }
    if (screenshots.Skipped() > 0) {
        out << "pim: skipped " << screenshots.Skipped()
            << " screenshot steps of the script (no --screenshot-dir)\n";
    }
    out << "pim: ran " << frame << " frames (" << std::fixed << std::setprecision(2) << gameSeconds
        << " s of game time) in scene '" << activeScene << "' with " << objects << " objects; "
        << runtime->Warnings() << " warnings, " << runtime->Errors() << " errors\n";
    if (levelFailed()) {
        errors << "pim: " << level->Problem() << "\n";
        return 1;
    }
    if (level != nullptr && level->Progress() != LevelRequest::State::Opened) {
        out << "pim: level " << level->Level() << " had not opened when the run ended; give it "
            << "more --seconds\n";
    }
    return 0;
}

}  // namespace pim::app
