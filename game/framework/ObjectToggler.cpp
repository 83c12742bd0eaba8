/*
 * Flips the active flag of whichever object a scene event passes in.
 */
#include "game/framework/ObjectToggler.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void ObjectToggler::ToggleObject(engine::GameObject* object) {
    if (object != nullptr) {
        // ActiveSelf reads the object's own flag, so an inactive parent does not affect the flip.
        object->SetActive(!object->ActiveSelf());
    }
}

void ObjectToggler::Reflect(engine::TypeBuilder<ObjectToggler>& type) {
    type.Name("Pim.Utils.ObjectToggler").Method("ToggleObject", &ObjectToggler::ToggleObject);
}

}  // namespace Pim::Utils
