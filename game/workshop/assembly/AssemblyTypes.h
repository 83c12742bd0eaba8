#pragma once
// Registers the workshop's assembly bench (shelf, parts menu, build manager, debug unlock) with
// the type registry, so content can name them. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterAssemblyTypes(engine::TypeRegistry& types);

}  // namespace Pim
