/*
 * Copies a flag onto a renderer every frame, so the flag wins over other code that enables or
 * disables that renderer.
 */
#include "game/workshop/DragHandle.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace Pim {

void DragHandle::Update() {
    // An object without a renderer is simply skipped.
    if (auto* renderer = GetComponent<engine::render::Renderer>()) {
        renderer->SetEnabled(ShowDragHandle);
    }
}

void DragHandle::Reflect(engine::TypeBuilder<DragHandle>& type) {
    type.Name("Pim.DragHandle")
        .Base<Utils::CustomComponent>()
        .Field("ShowDragHandle", &DragHandle::ShowDragHandle);
}

}  // namespace Pim
