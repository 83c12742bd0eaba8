#pragma once
// Registers the animation components with the type registry, so content can name them. Calling
// it again does nothing.
namespace engine {
class TypeRegistry;
void RegisterAnimTypes(TypeRegistry& types);
}  // namespace engine
