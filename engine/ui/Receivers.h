#pragma once

// Internal: finding and calling the receivers of one handler interface (PointerHandlers.h) on an
// object and its ancestors, shared by the pointer delivery and the keyboard's cancel.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui::detail {

// `object` has an active and enabled component that implements Handler.
template <class Handler>
bool HasReceiver(const GameObject& object) {
    for (std::size_t index = 0; index < object.ComponentCount(); ++index) {
        Component& component = object.GetComponentAt(index);
        if (dynamic_cast<Handler*>(&component) != nullptr && component.IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The nearest object, from `start` up through its ancestors, with an active receiver of Handler.
template <class Handler>
GameObject* FindReceiver(GameObject* start) {
    for (GameObject* at = start; at != nullptr; at = at->Parent()) {
        if (HasReceiver<Handler>(*at)) {
            return at;
        }
    }
    return nullptr;
}

// Calls every active receiver of Handler on `target`. The receivers are gathered first and each
// is checked again before its call, since a receiver may add or destroy components.
template <class Handler, class Call>
void Deliver(const Ref<GameObject>& target, Call&& call) {
    std::vector<Ref<Component>> receivers;
    if (GameObject* object = target.Get()) {
        for (Component* component : object->Components()) {
            if (dynamic_cast<Handler*>(component) != nullptr) {
                receivers.emplace_back(component);
            }
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (component != nullptr && component->IsActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
        }
    }
}

}  // namespace engine::ui::detail
