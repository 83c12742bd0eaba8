#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::physics3d {

// Registers PhysicsRaycaster with the type registry.
void RegisterPhysics3DPointerTypes(TypeRegistry& types);

}  // namespace engine::physics3d
