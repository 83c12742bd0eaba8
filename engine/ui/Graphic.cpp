/*
 * Registers the shared fields of canvas graphics and guarantees from Awake on a RectTransform for
 * Rect to find, adding one where it is missing.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

PIM_REFLECT(Graphic, "engine.ui.Graphic",
            .Base<Component>()
                .NotCreatable()
                .Field("Color", &Graphic::Tint)
                .Field("RaycastTarget", &Graphic::RaycastTarget));

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

void Graphic::Awake() {
    GetOrAddComponent<RectTransform>();
}

}  // namespace engine::ui
