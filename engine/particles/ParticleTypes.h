#pragma once

// Registers the particle module's components, records and enums with the type registry, so
// content can place particle systems. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace engine::particles {

void RegisterParticleTypes(TypeRegistry& types);

}  // namespace engine::particles
