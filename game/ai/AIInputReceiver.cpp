/*
 * Passes the select, drag and release of one held finger on to the character's input interrupts.
 * Each handler updates touchIndex or inputRay before it notifies, so an interrupt that reads the
 * receiver sees the new state.
 */
#include "game/ai/AIInputReceiver.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/InputReceivedInterrupt.h"

namespace Pim::AI {

PIM_REFLECT(AIInputReceiver, "Pim.AI.AIInputReceiver", .Base<Inputs::InputReceiver>());

engine::Ray AIInputReceiver::ReleasedRay() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return engine::Ray(glm::vec3(nan), glm::vec3(1.0F));
}

// One non-finite component is enough. Comparing with ReleasedRay would not work, since NaN is
// unequal to itself.
bool AIInputReceiver::IsReleased(const engine::Ray& ray) {
    const glm::vec3& origin = ray.Origin();
    return !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z);
}

void AIInputReceiver::InitializeInterrupts() {
    // Set before the lookup, so an object without a CharacterAI is not searched on every select.
    // Interrupts added to the character afterwards are not picked up.
    collected = true;
    interrupts.clear();
    CharacterAI* character = GetGameObject().GetComponent<CharacterAI>();
    if (character == nullptr) {
        return;
    }
    for (const auto& interrupt : character->Interrupts()) {
        if (auto* input = dynamic_cast<InputReceivedInterrupt*>(interrupt.Get())) {
            interrupts.emplace_back(*input);
        }
    }
}

void AIInputReceiver::Select(const int finger, const engine::Ray& ray) {
    if (touchIndex != -1) {
        return;
    }
    touchIndex = finger;
    inputRay = ray;
    if (!collected) {
        InitializeInterrupts();
    }
    for (const auto& interrupt : interrupts) {
        if (interrupt) {
            interrupt->Select();
        }
    }
}

void AIInputReceiver::Drag(const int finger, const engine::Ray& ray) {
    // The second test matters for a finger of -1, which would otherwise match the idle state.
    if (finger != touchIndex || touchIndex == -1) {
        return;
    }
    inputRay = ray;
    for (const auto& interrupt : interrupts) {
        if (interrupt) {
            interrupt->Drag();
        }
    }
}

void AIInputReceiver::Release(const int finger) {
    if (finger != touchIndex || touchIndex == -1) {
        return;
    }
    // Cleared before the loop, so a Select made from within an interrupt's Release is accepted.
    touchIndex = -1;
    inputRay = ReleasedRay();
    for (const auto& interrupt : interrupts) {
        if (interrupt) {
            interrupt->Release();
        }
    }
}

}  // namespace Pim::AI
