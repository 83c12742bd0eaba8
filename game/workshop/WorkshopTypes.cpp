/*
 * Registers three touch types in one call; a further type joins them by being added to the
 * template list.
 */
#include "game/workshop/WorkshopTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/workshop/DragHandle.h"
#include "game/workshop/DragToSpawnButton.h"
#include "game/workshop/Draggable.h"

namespace Pim {

void RegisterWorkshopTypes(engine::TypeRegistry& types) {
    types.Register<DragToSpawnButton, Draggable, DragHandle>();
}

}  // namespace Pim
