#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

// Registers the user-interface components, their enums and structs with the type registry, so
// content can build menus from them.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine::ui
