#pragma once

// InputEvent: a grabbed object's touches as scene events: OnSelect when a finger grabs it, OnDrag
// each frame the finger stays down, OnRelease when it lets go.

#include "engine/reflect/EventHook.h"
#include "game/input/InputReceiver.h"

namespace Pim::Inputs {

class InputEvent : public InputReceiver {
public:
    engine::EventHook<> OnSelect;
    engine::EventHook<> OnDrag;
    engine::EventHook<> OnRelease;

    using InputReceiver::Drag;
    using InputReceiver::Release;
    using InputReceiver::Select;
    void Select() override { OnSelect.Invoke(); }
    void Drag() override { OnDrag.Invoke(); }
    void Release() override { OnRelease.Invoke(); }

    PIM_REFLECTABLE(InputEvent);
};

}  // namespace Pim::Inputs
