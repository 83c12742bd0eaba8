#pragma once
// Registers the sound components and records with the type registry, so content can name them.
// Calling it again does nothing.
namespace engine {
class TypeRegistry;
}

namespace Pim::Audio {
void RegisterAudioTypes(engine::TypeRegistry& types);
}  // namespace Pim::Audio
