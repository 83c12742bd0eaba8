/*
 * Finds components by the interface they implement, on one object, up its parents or down its
 * children. The upward search is built on FindOn.
 */
#include "game/mechanics/CharacterSeams.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Pim {

// The interfaces do not derive from Component, so dynamic_cast checks each component's real type.
// When several match, the earliest in component order wins.
template <class I>
I* FindOn(const engine::GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* found = dynamic_cast<I*>(&object.GetComponentAt(i))) {
            return found;
        }
    }
    return nullptr;
}

// The template's body is visible only in this source file, so each interface that other files
// search for needs its own instantiation here, or linking fails.
template IStunnable* FindOn<IStunnable>(const engine::GameObject& object);
template ITimeWarpListener* FindOn<ITimeWarpListener>(const engine::GameObject& object);

IStunnable* FindStunnableInParents(const engine::GameObject& object,
                                   const engine::GameObject** carrier) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (IStunnable* found = FindOn<IStunnable>(*at)) {
            // Written only on success: a caller's variable keeps its old value when the result is
            // null.
            if (carrier != nullptr) {
                *carrier = at;
            }
            return found;
        }
    }
    return nullptr;
}

// Inactive children are included, so a listener that is switched off at the time of the call is
// still in the list.
std::vector<engine::Component*> TimeWarpListenersIn(const engine::GameObject& object) {
    std::vector<engine::Component*> found;
    for (engine::Component* component :
         object.GetComponentsInChildren<engine::Component>(engine::IncludeInactive::Yes)) {
        if (dynamic_cast<ITimeWarpListener*>(component) != nullptr) {
            found.push_back(component);
        }
    }
    return found;
}

}  // namespace Pim
