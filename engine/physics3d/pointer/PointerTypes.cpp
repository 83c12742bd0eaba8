/*
 * Adds the pointer raycaster to whichever registry the caller passes in, keeping no state.
 */
#include "engine/physics3d/pointer/PointerTypes.h"

#include "engine/physics3d/pointer/PhysicsRaycaster.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::physics3d {

void RegisterPhysics3DPointerTypes(TypeRegistry& types) {
    types.Register<PhysicsRaycaster>();
}

}  // namespace engine::physics3d
