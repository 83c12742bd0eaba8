#pragma once

// Registers the behaviour library with the type registry, so content can build characters from
// it. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::AI {

void RegisterBehaviourTypes(engine::TypeRegistry& types);

}  // namespace Pim::AI
