#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::text {

// Registers the text module's component types (engine.text.LocalizedText).
void RegisterTextTypes(TypeRegistry& types);

}  // namespace engine::text
