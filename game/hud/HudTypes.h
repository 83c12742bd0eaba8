#pragma once

namespace engine {
class TypeRegistry;
}

namespace Pim::Hud {

// Registers the HUD's components with the type registry.
void RegisterHudTypes(engine::TypeRegistry& types);

}  // namespace Pim::Hud
