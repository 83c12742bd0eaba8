#pragma once

// Registers the behaviour machine's types with the type registry, so content can place them: the
// character, the base behaviours, the interrupts, sync points and their conditional, and the
// companion bodies' BuddyController. Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::AI {

void RegisterAITypes(engine::TypeRegistry& types);

}  // namespace Pim::AI
