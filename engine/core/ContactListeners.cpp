#include "engine/core/ContactListeners.h"

namespace engine::detail {

bool HearsContact(const GameObject& object, const GameObject* bodyObject, const ContactHook hook) {
    const GameObject* targets[2] = {&object, bodyObject != &object ? bodyObject : nullptr};
    for (const GameObject* target : targets) {
        // Most objects (crates, ground) have no listener at all: one look says so.
        if (target == nullptr || !HasHook(target->ComponentContactHooks(), hook)) {
            continue;
        }
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
            const Component& component = target->GetComponentAt(i);
            if (HasHook(component.ContactHooks(), hook) && component.IsActiveAndEnabled()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine::detail
