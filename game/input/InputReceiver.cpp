/*
 * Each touch form calls its argument-less namesake virtually, so a subclass that overrides just
 * the simple form still receives the router's calls.
 */
#include "game/input/InputReceiver.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::Inputs {

void InputReceiver::Select(int /*touchIndex*/, const engine::Ray& /*ray*/) {
    Select();
}

void InputReceiver::Drag(int /*touchIndex*/, const engine::Ray& /*ray*/) {
    Drag();
}

void InputReceiver::Release(int /*touchIndex*/) {
    Release();
}

PIM_REFLECT(InputReceiver, "Pim.Inputs.InputReceiver", .Base<Utils::CustomComponent>());

}  // namespace Pim::Inputs
