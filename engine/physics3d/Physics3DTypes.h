#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::physics3d {

// Registers the 3D colliders with the type registry.
void RegisterPhysics3DTypes(TypeRegistry& types);

}  // namespace engine::physics3d
