/*
 * Remembers one component per type in the engine's `singletons` map, so the first caller of
 * KeepFirstInstance holds the place and later ones are destroyed.
 */
#include "engine/core/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

bool KeepFirstInstance(std::type_index type, Component& self, DuplicatePolicy policy) {
    Ref<Component>& kept = Engine::Current().singletons[type];
    Component* first = kept.Get();
    if (first == &self) {
        return true;
    }
    // A holder scheduled for destruction counts as gone, so a successor can take over before the
    // old one has actually been destroyed.
    if (first == nullptr || first->IsDestroyScheduled()) {
        kept = Ref<Component>(&self);
        return true;
    }
    if (policy == DuplicatePolicy::DestroyObject) {
        Destroy(self.GetGameObject());
    } else {
        Destroy(self);
    }
    return false;
}

Component* FirstInstance(std::type_index type) {
    auto& singletons = Engine::Current().singletons;
    const auto found = singletons.find(type);
    if (found == singletons.end()) {
        return nullptr;
    }
    Component* first = found->second.Get();
    return first != nullptr && !first->IsDestroyScheduled() ? first : nullptr;
}

}  // namespace engine::detail
