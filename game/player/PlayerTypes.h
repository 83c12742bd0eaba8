#pragma once

// Registers the player character's types with the type registry, so content can place them: the
// player controller, its collision component and collision events, the trailing buddy, and the
// scene-event hook that sets a trigger on the player's animation controller. Calling it again does
// nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterPlayerTypes(engine::TypeRegistry& types);

}  // namespace Pim
