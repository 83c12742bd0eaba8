#pragma once

// InputReceivedInterrupt: starts when the character's AIInputReceiver reports the input kind it
// answers (a finger going down on the character, dragging it, or lifting). Initialising it adds
// the receiver to the character when there is none.

#include "engine/reflect/Reflect.h"
#include "game/ai/AIInterrupt.h"

namespace Pim::AI {

class InputReceivedInterrupt : public AIInterrupt {
public:
    enum class InputType { Select = 0, Drag = 1, Release = 2 };
    InputType RespondsToInputType = InputType::Select;

    void Initialize() override;
    void Select();
    void Drag();
    void Release();

    PIM_REFLECTABLE(InputReceivedInterrupt);

private:
    void ActivateFor(InputType type);
};

}  // namespace Pim::AI
