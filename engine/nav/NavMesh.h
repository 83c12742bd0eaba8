#pragma once

// The navigation queries on the current world (NavWorld::Current), for game code that asks
// "where on the floor is nearest to here" or "can one walk from here to there". Without a world,
// or with a world whose mesh has no walkable polygon, there is nothing to find: no point and no
// path. NavWorld.h says how the mesh is made and what each query promises.

#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::nav {

// No limit on how far a query looks.
inline constexpr float ANY_DISTANCE = std::numeric_limits<float>::infinity();

// How far a path goes towards where it was asked to go.
enum class PathStatus {
    None,      // no walkable polygon near the start or the end
    Partial,   // the end lies where the start cannot reach (an island): the path stops short
    Complete,  // the path reaches the end
};

struct NavPath {
    PathStatus Status = PathStatus::None;
    // The straight-line corners from the start to the end (or as near to it as the path gets),
    // both included, on the mesh surface. Empty for PathStatus::None.
    std::vector<glm::vec3> Corners;
    // Sum of the distances between the corners, world units.
    float Length() const;
};

class NavMesh {
public:
    // The point of the walkable mesh nearest to `point` (world space), when it lies within
    // `maxDistance` world units of it; any distance by default. Obstacles that are on take their
    // ground away.
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point,
                                                   float maxDistance = ANY_DISTANCE);
    // The path between the mesh points nearest to `from` and `to`, around the obstacles that are
    // on.
    static NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);
};

}  // namespace engine::nav
