#pragma once

#include "engine/core/IEngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// Hands the input service's frame to the user interface: every touch becomes a pointer sample of
// the current event system (the finger id as pointer id; Began presses, Ended and Canceled
// release), the frame's typed text goes to the focused input field, and the keys the interface
// answers (arrows, Tab with or without Shift, Return, Space, Escape, Backspace, Delete) go to the
// event system's KeyDown and KeyUp after the text, so a typed letter lands before the caret
// moves. The mouse reaches the interface as the finger the input service makes of
// its left button. An event system that is not active and enabled gets nothing.
//
// A system of its own that runs right after the input service in ProcessInput, so pointer
// events arrive before any Update: made after the input service is added to the engine, it adds
// itself to the engine's systems and removes itself when destroyed. Without an event system in
// the scenes it does nothing.
class UiInputBridge final : public IEngineSystem {
public:
    explicit UiInputBridge(Engine& engine);
    ~UiInputBridge() override;
    UiInputBridge(const UiInputBridge&) = delete;
    UiInputBridge& operator=(const UiInputBridge&) = delete;

    void ProcessInput() override;

private:
    Engine& engine;
};

}  // namespace engine::ui
