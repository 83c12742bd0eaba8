/*
 * Inverts the active flag of the component's object, through a method registered for scene events.
 */
#include "game/framework/ToggleActive.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void ToggleActive::ToggleObjectActive() {
    engine::GameObject& object = GetGameObject();
    // Reads the object's own flag, the same one SetActive changes.
    object.SetActive(!object.ActiveSelf());
}

void ToggleActive::Reflect(engine::TypeBuilder<ToggleActive>& type) {
    type.Name("Pim.Utils.ToggleActive")
        .Method("ToggleObjectActive", &ToggleActive::ToggleObjectActive);
}

}  // namespace Pim::Utils
