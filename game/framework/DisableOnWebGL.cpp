/*
 * Switches its own game object active on waking, whatever the platform, and registers its type
 * name.
 */
#include "game/framework/DisableOnWebGL.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void DisableOnWebGL::Awake() {
    GetGameObject().SetActive(true);
}

void DisableOnWebGL::Reflect(engine::TypeBuilder<DisableOnWebGL>& type) {
    type.Name("Pim.Utils.DisableOnWebGL");
}

}  // namespace Pim::Utils
