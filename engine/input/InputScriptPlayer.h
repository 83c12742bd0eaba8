#pragma once

// Plays an input script (InputScript.h) into an input service as one of its feeds. Entry times
// are seconds of the service's ElapsedSeconds, counted from the frame the player was added
// (Play); an entry fires in the first frame whose time has reached it. A tap lifts after its
// seconds (at least one frame after going down); a drag goes down at "from", moves each frame
// along the straight line and lifts at "to" once its seconds have passed; a key is held for its
// seconds (at least one frame). Normalised points are scaled by the screen size of the frame in
// which they are used.
//
// A headless run plays a script file like this:
//   const InputScript script = ReadInputScriptFile(path);   // report script.Errors, carry on
//   InputScriptPlayer player(script.Entries);
//   player.OnScreenshot = [&](const std::string& name) { /* save a picture */ };
//   player.Play(input);                  // input: the service added to the engine
//   while (!player.Finished()) { engine.Step(frameSeconds); }

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine::input {

class InputScriptPlayer : public IInputFeed {
public:
    explicit InputScriptPlayer(std::vector<ScriptEntry> entries);
    ~InputScriptPlayer() override;
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Adds this player to `input`'s feeds and starts the script's clock at its current time.
    void Play(Input& input);
    // Removes it again (held fingers and keys are released first).
    void Stop();

    // Called for each screenshot entry when it fires, with its name.
    std::function<void(const std::string&)> OnScreenshot;

    // Every entry fired and every press released.
    bool Finished() const;
    // Seconds from the start to the last release.
    double DurationSeconds() const;

    void Pump(Input& input) override;

private:
    struct Held;

    glm::vec2 ToPixels(const ScriptPoint& point, const Input& input) const;

    std::vector<ScriptEntry> entries;
    std::vector<Held> held;
    std::size_t next = 0;
    double startSeconds = 0.0;
    Input* playing = nullptr;
};

}  // namespace engine::input
