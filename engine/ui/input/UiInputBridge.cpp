/*
 * Translates one frame of polled input into calls on the current event system, in a fixed order:
 * pointer samples, then typed text, then key changes. Nothing is remembered between frames here;
 * the input service supplies the presses and releases.
 */
#include "engine/ui/input/UiInputBridge.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// Only a reference is kept and the destructor uses it again, so the engine must outlive this
// bridge.
UiInputBridge::UiInputBridge(Engine& engine) : engine(engine) {
    engine.AddSystem(*this);
}

UiInputBridge::~UiInputBridge() {
    engine.RemoveSystem(*this);
}

void UiInputBridge::ProcessInput() {
    if (!EventSystem::HasCurrent()) {
        return;
    }
    EventSystem* events = &EventSystem::Current();
    // An event system switched off (its object deactivated while the game holds input back)
    // answers nothing until it is on again.
    if (!events->IsActiveAndEnabled()) {
        return;
    }
    const input::Input& input = input::Input::Current();
    std::vector<PointerSample> samples;
    for (const input::Touch& touch : input.Touches()) {
        PointerSample sample;
        sample.PointerId = touch.FingerId;
        sample.Position = touch.Position;
        // A touch in any other phase sets neither flag, so it reports just its position.
        sample.Pressed = touch.Phase == input::TouchPhase::Began;
        sample.Released =
            touch.Phase == input::TouchPhase::Ended || touch.Phase == input::TouchPhase::Canceled;
        samples.push_back(sample);
    }
    // Runs even when there are no touches, with an empty list.
    events->Process(samples);
    if (!input.TextThisFrame().empty()) {
        events->InsertText(input.TextThisFrame());
    }
    struct KeyOfUi {
        input::KeyCode Key;
        UiKey Ui;
    };
    static constexpr KeyOfUi KEYS[] = {
        {input::KeyCode::Left, UiKey::Left},
        {input::KeyCode::Right, UiKey::Right},
        {input::KeyCode::Up, UiKey::Up},
        {input::KeyCode::Down, UiKey::Down},
        {input::KeyCode::Tab, UiKey::Tab},
        {input::KeyCode::Return, UiKey::Return},
        {input::KeyCode::Space, UiKey::Space},
        {input::KeyCode::Escape, UiKey::Escape},
        {input::KeyCode::Backspace, UiKey::Backspace},
        {input::KeyCode::Delete, UiKey::Delete},
    };
    const bool shift =
        input.GetKey(input::KeyCode::LeftShift) || input.GetKey(input::KeyCode::RightShift);
    // Keys changed in the same frame are sent in table order, not the order they were struck: Left
    // goes before Return. The checks are independent, so a key reported both down and up gets
    // KeyDown first, then KeyUp.
    for (const KeyOfUi& key : KEYS) {
        if (input.GetKeyDown(key.Key)) {
            events->KeyDown(key.Ui, shift);
        }
        if (input.GetKeyUp(key.Key)) {
            events->KeyUp(key.Ui);
        }
    }
}

}  // namespace engine::ui
