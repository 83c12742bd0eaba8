/*
 * Describes InputEvent's three hooks to reflection by name, on top of what its base InputReceiver
 * registers.
 */
#include "game/input/InputEvent.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::Inputs {

PIM_REFLECT(InputEvent, "Pim.Inputs.InputEvent",
            .Base<InputReceiver>()
                .Field("OnSelect", &InputEvent::OnSelect)
                .Field("OnDrag", &InputEvent::OnDrag)
                .Field("OnRelease", &InputEvent::OnRelease));

}  // namespace Pim::Inputs
