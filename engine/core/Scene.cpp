/*
 * Sets up a scene and copies out its root list as non-owning pointers.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, bool persistent)
    : name(std::move(name)), buildIndex(buildIndex), persistent(persistent) {}

// Defined where GameObject is complete, as destroying the owned roots requires.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> snapshot;
    snapshot.reserve(roots.size());
    for (const auto& root : roots) {
        snapshot.push_back(root.get());
    }
    return snapshot;
}

}  // namespace engine
