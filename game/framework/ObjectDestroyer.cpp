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
    // The registry finds a method by its name alone, so only the first of two overloads is
    // reachable from scene events. The form with an object comes first: a listener that names
    // an object must never fall through to destroying this one.
    type.Name("Pim.ObjectDestroyer")
        .Base<Utils::CustomComponent>()
        .Method("DestroyObject", static_cast<void (ObjectDestroyer::*)(engine::GameObject*)>(
                                     &ObjectDestroyer::DestroyObject))
        .Method("DestroyObject",
                static_cast<void (ObjectDestroyer::*)()>(&ObjectDestroyer::DestroyObject));
}

}  // namespace Pim
