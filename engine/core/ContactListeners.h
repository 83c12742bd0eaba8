#pragma once

// How a physics world finds and calls the components that listen to a contact: the ones on the
// collider's own object and, when its body sits on another object, the ones there. Both worlds
// (2D and 3D) deliver through these, so their listeners are found the same way.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/ContactHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::detail {

// Whether an active and enabled component on `object`, or on `bodyObject` (may be null or the
// same object), overrides `hook` now.
bool HearsContact(const GameObject& object, const GameObject* bodyObject, ContactHook hook);

// Calls `call(component)` on each active and enabled component of `object` that overrides
// `hook`, then on those of `bodyObject` when that is another object. Re-reads the lists after
// every call, and stops on an object that a call destroyed.
template <class Call>
void CallContactListeners(GameObject& object, GameObject* bodyObject, ContactHook hook,
                          Call&& call) {
    GameObject* targets[2] = {&object, bodyObject != &object ? bodyObject : nullptr};
    for (GameObject* target : targets) {
        if (target == nullptr) {
            continue;
        }
        const Ref<GameObject> alive(target);
        for (std::size_t i = 0; alive && i < target->ComponentCount(); ++i) {
            Component& component = target->GetComponentAt(i);
            if (HasHook(component.ContactHooks(), hook) && component.IsActiveAndEnabled()) {
                call(component);
            }
        }
    }
}

}  // namespace engine::detail
