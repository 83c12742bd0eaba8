#pragma once

// Registers the cameras and effects with the type registry, so content can place them: the
// camera rails, the character camera with its aim and aim target, the smooth follower, the
// horizontal field of view, drag to pan and the room resizer; the particle attractors, the
// physics-stepped particles, the particle roll keeper, the effect remover, the transform lock and
// AnimateTo. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterCameraTypes(engine::TypeRegistry& types);

}  // namespace Pim
