#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Scene.h"

namespace engine {

// Searches across every loaded scene and the persistent scene, in SceneManager::SearchOrder,
// each scene's roots in order, each tree depth-first pre-order (self first, children in sibling
// order). The active-only forms (the default) skip objects not active in the hierarchy. Objects
// scheduled for a deferred destroy are still found until they are gone. Needs a running Engine.

// Every scene to search, in order.
std::vector<Scene*> SearchScenes();

template <class T>
std::vector<T*> FindObjectsOfType(IncludeInactive inactive = IncludeInactive::No) {
    std::vector<T*> found;
    for (Scene* scene : SearchScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            for (T* component : scene->GetRoot(i).GetComponentsInChildren<T>(inactive)) {
                found.push_back(component);
            }
        }
    }
    return found;
}

template <class T>
T* FindObjectOfType(IncludeInactive inactive = IncludeInactive::No) {
    for (Scene* scene : SearchScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (T* found = scene->GetRoot(i).GetComponentInChildren<T>(inactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The first object called `name`, or null.
GameObject* FindByName(std::string_view name, IncludeInactive inactive = IncludeInactive::No);
// The first active object with the tag, or null; every active object with the tag. An empty tag
// matches nothing.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
// Every active object whose layer bit is set in `layerMask`.
std::vector<GameObject*> FindObjectsInLayerMask(std::uint32_t layerMask);
// Every object, in search order.
std::vector<GameObject*> FindAllObjects(IncludeInactive inactive = IncludeInactive::No);

}  // namespace engine
