#pragma once

// Shared anchor points and scene searches.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Pim::Utils::Utilities {

// The nine anchor points of a user-interface rectangle, (0, 0) bottom left to (1, 1) top right.
inline constexpr glm::vec2 bottomLeft{0.0F, 0.0F};
inline constexpr glm::vec2 bottomCenter{0.5F, 0.0F};
inline constexpr glm::vec2 bottomRight{1.0F, 0.0F};
inline constexpr glm::vec2 middleLeft{0.0F, 0.5F};
inline constexpr glm::vec2 middleCenter{0.5F, 0.5F};
inline constexpr glm::vec2 middleRight{1.0F, 0.5F};
inline constexpr glm::vec2 topLeft{0.0F, 1.0F};
inline constexpr glm::vec2 topCenter{0.5F, 1.0F};
inline constexpr glm::vec2 topRight{1.0F, 1.0F};

// Every object active in the hierarchy whose layer bit is set in `layerMask`, in the engine's
// search order; empty for a mask of 0.
std::vector<engine::GameObject*> FindObjectsInLayers(std::uint32_t layerMask);

// The first T on a root of the active scene or below it, roots in order, each tree depth-first,
// inactive objects included; null when there is none.
template <class T>
T* FindObjectOfTypeIncludingInactive() {
    const engine::Scene& scene = engine::Engine::Current().Scenes().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (T* found = scene.GetRoot(i).GetComponentInChildren<T>(engine::IncludeInactive::Yes)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Pim::Utils::Utilities
