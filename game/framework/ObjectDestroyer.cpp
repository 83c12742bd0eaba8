#include "game/framework/ObjectDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void ObjectDestroyer::DestroyObject() {
    engine::Destroy(GetGameObject());
}

void ObjectDestroyer::DestroyObject(engine::GameObject* object) {
    if (object == nullptr) {
        Warning("DestroyObject was given no object");
        return;
    }
    engine::Destroy(*object);
}

void ObjectDestroyer::Reflect(engine::TypeBuilder<ObjectDestroyer>& type) {
    // A listener that passes an object (a constant or the event's) reaches the form with the
    // object; one that passes nothing destroys this object.
    type.Name("Pim.ObjectDestroyer")
        .Base<Utils::CustomComponent>()
        .Method("DestroyObject", static_cast<void (ObjectDestroyer::*)(engine::GameObject*)>(
                                     &ObjectDestroyer::DestroyObject))
        .Method("DestroyObject",
                static_cast<void (ObjectDestroyer::*)()>(&ObjectDestroyer::DestroyObject));
}

}  // namespace Pim
