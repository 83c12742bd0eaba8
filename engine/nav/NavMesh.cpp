/*
 * Measures paths and forwards the static queries to the current NavWorld, looked up anew on each
 * call so that no world pointer is kept between calls.
 */
#include "engine/nav/NavMesh.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavWorld.h"

namespace engine::nav {

float NavPath::Length() const {
    float length = 0.0F;
    // Starting at 1 pairs each corner with the one before; no corners or a single one gives 0.
    for (std::size_t i = 1; i < Corners.size(); ++i) {
        length += glm::distance(Corners[i - 1], Corners[i]);
    }
    return length;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, const float maxDistance) {
    NavWorld* world = NavWorld::Current();
    return world != nullptr ? world->SamplePosition(point, maxDistance) : std::nullopt;
}

NavPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    NavWorld* world = NavWorld::Current();
    return world != nullptr ? world->CalculatePath(from, to) : NavPath{};
}

}  // namespace engine::nav
