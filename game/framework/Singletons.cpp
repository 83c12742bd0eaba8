#include "game/framework/Singletons.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

engine::Ref<Singletons> Singletons::instance;

Singletons& Singletons::Instance() {
    if (Singletons* live = instance.Get()) {
        return *live;
    }
    // A new root has the identity local pose: no position, no rotation, unit scale.
    engine::GameObject& holder = engine::GameObject::Create(std::string(NAME));
    holder.MarkPersistent();
    Singletons& made = holder.AddComponent<Singletons>();
    instance = engine::Ref<Singletons>(made);
    return made;
}

void Singletons::Start() {
    Singletons* live = instance.Get();
    if (live == nullptr || live == this) {
        instance = engine::Ref<Singletons>(*this);
        return;
    }
    engine::Destroy(GetGameObject());
}

void Singletons::Reflect(engine::TypeBuilder<Singletons>& type) {
    type.Name("Pim.Singletons").Base<Utils::CustomComponent>();
}

}  // namespace Pim
