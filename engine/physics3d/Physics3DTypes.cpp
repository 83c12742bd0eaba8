/*
 * Makes the 3D physics enums and component types known to the type registry that the caller passes
 * in; it keeps no state of its own and does all its work in one call.
 */
#include "engine/physics3d/Physics3DTypes.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/physics3d/SpringJoint.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::physics3d {

void RegisterPhysics3DTypes(TypeRegistry& types) {
    // The quoted names are plain strings next to the C++ identifiers, so renaming an enumerator
    // leaves its registered name as it was, and a new enumerator is not registered until it gets a
    // line here.
    types.RegisterEnum<RigidbodyConstraints>(
        "engine.physics3d.RigidbodyConstraints",
        {{"None", RigidbodyConstraints::None},
         {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
         {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
         {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
         {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
         {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
         {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
         {"FreezePosition", RigidbodyConstraints::FreezePosition},
         {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
         {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    types.RegisterEnum<ForceMode>("engine.physics3d.ForceMode",
                                  {{"Force", ForceMode::Force},
                                   {"Acceleration", ForceMode::Acceleration},
                                   {"Impulse", ForceMode::Impulse},
                                   {"VelocityChange", ForceMode::VelocityChange}});
    // Rigidbody and SpringJoint go in with the colliders; a further component type has to join
    // this list to be registered here.
    types.Register<Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody,
                   SpringJoint>();
}

}  // namespace engine::physics3d
