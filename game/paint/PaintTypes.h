#pragma once

// Registers the painting components with the type registry, so content can name them. Calling
// it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterPaintTypes(engine::TypeRegistry& types);

}  // namespace Pim
