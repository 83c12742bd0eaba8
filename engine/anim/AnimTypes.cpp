/*
 * Adds Animator and AnimationPlayer to the passed type registry in one Register call.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Register<Animator, AnimationPlayer>();
}

}  // namespace engine
