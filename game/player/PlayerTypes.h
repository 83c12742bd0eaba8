#pragma once

// Registers the player character's types with the type registry, so content can place them: the
// player controller, its collision component and collision events, the trailing buddy, the
// scene-event hook that sets a trigger on the player's animation controller, and the development
// tool that swaps the played robot for another. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterPlayerTypes(engine::TypeRegistry& types);

}  // namespace Pim
