#pragma once
// Registers the level registry, the loading screen, the scene loaders and the scene list record
// with the type registry, so content can name them. Calling it again does nothing.
namespace engine {
class TypeRegistry;
}

namespace Pim::Levels {
void RegisterLevelsTypes(engine::TypeRegistry& types);
}  // namespace Pim::Levels
