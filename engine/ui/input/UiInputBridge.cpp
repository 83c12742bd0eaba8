#include "engine/ui/input/UiInputBridge.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

UiInputBridge::UiInputBridge(Engine& engine) : engine(engine) {
    engine.AddSystem(*this);
}

UiInputBridge::~UiInputBridge() {
    engine.RemoveSystem(*this);
}

void UiInputBridge::ProcessInput() {
    EventSystem* events = EventSystem::Current();
    if (events == nullptr) {
        return;
    }
    const input::Input& input = input::Input::Current();
    std::vector<PointerSample> samples;
    for (const input::Touch& touch : input.Touches()) {
        PointerSample sample;
        sample.PointerId = touch.FingerId;
        sample.Position = touch.Position;
        sample.Pressed = touch.Phase == input::TouchPhase::Began;
        sample.Released =
            touch.Phase == input::TouchPhase::Ended || touch.Phase == input::TouchPhase::Canceled;
        samples.push_back(sample);
    }
    events->Process(samples);
    if (!input.TextThisFrame().empty()) {
        events->InsertText(input.TextThisFrame());
    }
    if (input.GetKeyDown(input::KeyCode::Backspace)) {
        events->Backspace();
    }
    if (input.GetKeyDown(input::KeyCode::Return)) {
        events->Submit();
    }
}

}  // namespace engine::ui
