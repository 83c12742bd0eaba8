#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine::render {

PIM_REFLECT(Renderer, "engine.render.Renderer",
            .Field("Color", &Renderer::Color)
                .Field("SortingOrder", &Renderer::SortingOrder)
                .Tooltip("higher draws on top"));

void Renderer::SetSharedMaterial(std::shared_ptr<render::Material> shared) {
    material = std::move(shared);
    // Clearing the flag makes the next Material() call copy the new material instead of changing
    // the shared one.
    ownMaterial = false;
}

render::Material& Renderer::Material() {
    if (!ownMaterial) {
        material = material ? std::make_shared<render::Material>(*material)
                            : std::make_shared<render::Material>();
        // A copy may itself be shared and copied again; the check keeps "Wood (Instance)" from
        // gaining a second suffix.
        if (material->Name().find(" (Instance)") == std::string::npos) {
            material->SetName(material->Name() + " (Instance)");
        }
        ownMaterial = true;
    }
    return *material;
}

engine::Color Renderer::Tint() const {
    // Without a material the renderer's own colour is used unchanged.
    return material ? Color * material->MainColor() : Color;
}

glm::vec3 Renderer::DepthPoint() const {
    return GetTransform().Position();
}

}  // namespace engine::render
