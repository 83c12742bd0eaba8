#pragma once
// Registers the sound components and records with the type registry, so content can name them:
// the clips and small sound components, the physics and area sounds, and the engine's audio
// listener they measure from. Calling it again does nothing.
namespace engine {
class TypeRegistry;
}

namespace Pim::Audio {
void RegisterAudioTypes(engine::TypeRegistry& types);
}  // namespace Pim::Audio
