#pragma once

// Internal: nearest points on simple pieces of geometry.

#include <span>

#include <glm/vec3.hpp>

namespace engine::physics3d::geometry {

// The point of segment a-b nearest to p.
glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
// The point of triangle a-b-c nearest to p.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c);
// The point of the triangles (index triples into `vertices`; triples out of range are skipped)
// nearest to p; p itself when there are none. With `solid`, a p behind every face (inside a
// closed convex surface wound counter-clockwise about outward normals) is returned as it is.
glm::vec3 ClosestOnTriangles(const glm::vec3& p, std::span<const glm::vec3> vertices,
                             std::span<const int> triangles, bool solid);

}  // namespace engine::physics3d::geometry
