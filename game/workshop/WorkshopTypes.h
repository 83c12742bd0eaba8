#pragma once

// Registers the workshop's touch mechanics with the type registry, so content can name them.
// Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterWorkshopTypes(engine::TypeRegistry& types);

}  // namespace Pim
