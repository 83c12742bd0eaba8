#pragma once

// EventBehaviour: invokes OnBehaviourActivated and ends at once. Warns when it is initialised
// without any listener set in scene data, which is almost always a mistake.

#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class EventBehaviour : public AIBehaviour {
public:
    engine::EventHook<> OnBehaviourActivated;

    void Initialize() override;
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(EventBehaviour);
};

}  // namespace Pim::AI
