#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::nav {

// Registers the navigation components (surfaces, agents, obstacles) with the type registry.
void RegisterNavTypes(TypeRegistry& types);

}  // namespace engine::nav
