#pragma once

// Registers the render module's components and enums with the type registry, so content can
// place cameras, sprites, shapes, text and meshes. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace engine::render {

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine::render
