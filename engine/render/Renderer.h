#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

namespace engine::render {

class DrawContext;

// Base of everything the render system draws. A renderer draws while it is enabled on an object
// active in the hierarchy whose layer its camera culls in.
//
// Order: back to front. Lower SortingOrder first; at equal order, the one deeper along the
// camera's view (larger depth of DepthPoint) first; at equal depth, scene order.
//
// Materials: a renderer draws with one material, whose main colour multiplies its own Color.
// SharedMaterial() is that material as given, possibly shared with other renderers; Material()
// gives this renderer a copy of its own on first access (named "<name> (Instance)", or a new
// default material when there was none) and from then on both return that copy, so changes
// through Material() touch this renderer only while changes to a shared material reach all.
class Renderer : public Component {
public:
    PIM_REFLECTABLE(Renderer);

    engine::Color Color = engine::Color::White();
    int SortingOrder = 0;

    const std::shared_ptr<render::Material>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<render::Material> shared);
    render::Material& Material();
    bool HasOwnMaterial() const { return ownMaterial; }

    // Own colour times the material's main colour.
    engine::Color Tint() const;

    // The point whose depth orders this renderer among the others (world space).
    virtual glm::vec3 DepthPoint() const;
    // Opaque renderers draw first, front to back, writing depth; the rest are blended back to
    // front over them. None is opaque unless its kind says so.
    virtual bool IsOpaque() const { return false; }
    // Draws into the current camera's pass.
    virtual void Draw(DrawContext& context) = 0;

private:
    std::shared_ptr<render::Material> material;
    bool ownMaterial = false;
};

}  // namespace engine::render
