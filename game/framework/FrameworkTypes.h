#pragma once

// Registers the framework's components, records and enums with the type registry, so content
// can name them and log messages show their full type names. The app and the tests call it
// before loading content; calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::Utils {

void RegisterFrameworkTypes(engine::TypeRegistry& types);

}  // namespace Pim::Utils
