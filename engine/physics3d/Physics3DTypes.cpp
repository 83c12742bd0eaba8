#include "engine/physics3d/Physics3DTypes.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::physics3d {

void RegisterPhysics3DTypes(TypeRegistry& types) {
    types.Register<Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider>();
}

}  // namespace engine::physics3d
