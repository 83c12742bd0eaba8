#pragma once

// Registers the level mechanics with the type registry, so content can place them: the event
// components (contacts, pointer, timer, relay), the switches, keys, gears and doors, the force
// and motion objects, and the lasers, scales, breakables and building blocks. Calling it again
// does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim {

void RegisterMechanicsTypes(engine::TypeRegistry& types);

}  // namespace Pim
