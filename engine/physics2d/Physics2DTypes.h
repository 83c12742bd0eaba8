#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::physics2d {

// Registers the 2D physics components, their enums and value types with the type registry.
void RegisterPhysics2DTypes(TypeRegistry& types);

}  // namespace engine::physics2d
