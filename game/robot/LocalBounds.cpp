/*
 * Measures an object tree by carrying mesh vertices into the root's space and growing one box
 * around them, leaving out branches that are switched off below the root.
 */
#include "game/robot/LocalBounds.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace Pim {

engine::Bounds GenerateLocalBounds(const engine::Transform& root) {
    const glm::mat4 worldToRoot = root.WorldToLocalMatrix();
    engine::Bounds bounds;
    bool first = true;
    for (const engine::render::MeshFilter* holder :
         root.GetGameObject().GetComponentsInChildren<engine::render::MeshFilter>(
             engine::IncludeInactive::Yes)) {
        if (!ActiveWithin(holder->GetTransform(), root)) {
            continue;
        }
        const glm::mat4 toRoot = worldToRoot * holder->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& vertex : holder->Vertices()) {
            const glm::vec3 mapped = glm::vec3(toRoot * glm::vec4(vertex, 1.0F));
            // The box must start at a vertex, not at the origin: vertices at x 2 and 4 give a
            // width of 2, while a box begun at 0 would give 4.
            if (first) {
                bounds = engine::Bounds(mapped, glm::vec3(0.0F));
                first = false;
            } else {
                bounds.Encapsulate(mapped);
            }
        }
    }
    return bounds;
}

bool ActiveWithin(const engine::Transform& object, const engine::Transform& root) {
    // Stops before testing the root; an object outside the root's tree is checked up to the top.
    for (const engine::Transform* at = &object; at != nullptr && at != &root; at = at->Parent()) {
        if (!at->GetGameObject().ActiveSelf()) {
            return false;
        }
    }
    return true;
}

}  // namespace Pim
