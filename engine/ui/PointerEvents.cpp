/*
 * Registers the component's hooks for reflection under the same names as its members, so that
 * scene data can wire them; the forwarding from handler to hook is done inline in the header.
 */
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

PIM_REFLECT(PointerEvents, "engine.ui.PointerEvents",
            .Base<Component>()
                .Field("PointerEnter", &PointerEvents::PointerEnter)
                .Field("PointerExit", &PointerEvents::PointerExit)
                .Field("PointerDown", &PointerEvents::PointerDown)
                .Field("PointerUp", &PointerEvents::PointerUp)
                .Field("PointerClick", &PointerEvents::PointerClick)
                .Field("BeginDrag", &PointerEvents::BeginDrag)
                .Field("Drag", &PointerEvents::Drag)
                .Field("EndDrag", &PointerEvents::EndDrag));

}  // namespace engine::ui
