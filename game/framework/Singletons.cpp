#include "game/framework/Singletons.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/framework/GameSingleton.h"

namespace Pim {

Singletons& Singletons::Instance() {
    // A new root has the identity local pose: no position, no rotation, unit scale.
    return Utils::GameSingleton<Singletons>::FindOrMake(NAME, Utils::SingletonHome::OwnObject);
}

void Singletons::Start() {
    Utils::GameSingleton<Singletons>::Keep(*this, engine::DuplicatePolicy::DestroyObject,
                                           Utils::SingletonHome::OwnObject);
}

void Singletons::Reflect(engine::TypeBuilder<Singletons>& type) {
    type.Name("Pim.Singletons").Base<Utils::CustomComponent>();
}

}  // namespace Pim
