/*
 * Reads and writes the paint colour on an object's renderer, and finds the bench by walking up the
 * transform parents, starting at the object itself.
 */
#include "game/paint/IPaintBench.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Pim {

engine::Color PaintColorOf(const engine::GameObject& object) {
    if (const auto* renderer = object.GetComponent<engine::render::Renderer>()) {
        if (const auto& material = renderer->SharedMaterial()) {
            return material->GetColor(PAINT_COLOR_PROPERTY);
        }
    }
    return engine::Color::White();
}

void SetPaintColor(engine::GameObject& object, const engine::Color& color) {
    if (auto* renderer = object.GetComponent<engine::render::Renderer>()) {
        // Goes through the renderer's own material, not the shared one, so other objects drawn
        // with the same material keep their colour.
        renderer->Material().SetColor(PAINT_COLOR_PROPERTY, color);
    }
}

engine::Component* FindPaintBench(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (engine::Component* component : at->GetGameObject().Components()) {
            // The interface is not itself a component, hence the run-time cast; the first match on
            // the nearest object wins.
            if (dynamic_cast<IPaintBench*>(component) != nullptr) {
                return component;
            }
        }
    }
    return nullptr;
}

}  // namespace Pim
