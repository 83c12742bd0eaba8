#pragma once

// Internal: from triangles to a Detour mesh, in one tile.

#include <DetourNavMesh.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/nav/NavWorld.h"

namespace engine::nav::detail {

// Detour's areas: the open floor, and the floor under an obstacle box.
inline constexpr unsigned char FLOOR_AREA = 63;
inline constexpr unsigned char OBSTACLE_AREA = 1;
// Polygon flags: every polygon can be walked; one under an obstacle that is on is also closed.
inline constexpr unsigned short WALK_FLAG = 1;
inline constexpr unsigned short CLOSED_FLAG = 2;

struct BuildInput {
    // x, y, z per vertex, world space.
    std::vector<float> Vertices;
    std::vector<int> Triangles;
    // One per triangle: whether its surface is walkable at all (its slope decides the rest).
    std::vector<bool> Walkable;
    // World boxes cut out as obstacle areas.
    std::vector<Bounds> Obstacles;

    // Adds the triangles of one surface; non-finite vertices, the triangles that use them and
    // index triples out of range are dropped, and counted in `dropped`.
    void Add(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, bool walkable,
             std::size_t& dropped);
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BuildResult {
    // Null when there is nothing walkable.
    NavMeshPtr Mesh;
    // The cell size the build used (coarser than asked for when the area was too large).
    float CellSize = 0.0F;
    // Why the build gave nothing, or what it had to change; empty when all went as asked.
    std::vector<std::string> Warnings;
};

BuildResult BuildNavMesh(const BuildInput& input, const NavWorldSettings& settings);

}  // namespace engine::nav::detail
