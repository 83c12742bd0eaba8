/*
 * Finds the nearest point to p on a segment, a triangle or a list of triangles. The list version
 * runs the triangle version over each usable triple and keeps the closest result, while a side
 * test per face tracks whether p lies inside a solid. The functions hold no state.
 */
#include "engine/physics3d/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::physics3d::geometry {

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment of no length would divide by zero below.
    if (lengthSquared <= 0.0F) {
        return a;
    }
    // From (0, 0, 0) to (4, 0, 0), p = (5, 1, 0) gives 20 / 16 = 1.25, clamped to 1, the end b.
    const float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0F, 1.0F);
    return a + ab * t;
}

// Finds the Voronoi region of p among the triangle's corners, edges and face, in that order.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0F && d2 <= 0.0F) {
        return a;
    }
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0F && d4 <= d3) {
        return b;
    }
    // vc, and vb and va further down, are the weights of c, b and a before division by their sum;
    // one at or below zero puts p on or beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0F && d1 >= 0.0F && d3 <= 0.0F) {
        return a + ab * (d1 / (d1 - d3));
    }
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0F && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0F && d2 >= 0.0F && d6 <= 0.0F) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0F && (d4 - d3) >= 0.0F && (d5 - d6) >= 0.0F) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float sum = va + vb + vc;
    if (sum <= 0.0F) {
        return a;  // a degenerate triangle
    }
    // For corners (0, 0, 0), (4, 0, 0), (0, 4, 0) and p = (1, 1, 5), va is 128 and vb and vc are
    // 64, so the result is a quarter of each edge, (1, 1, 0).
    return a + ab * (vb / sum) + ac * (vc / sum);
}

glm::vec3 ClosestOnTriangles(const glm::vec3& p, const std::span<const glm::vec3> vertices,
                             const std::span<const int> triangles, const bool solid) {
    glm::vec3 best = p;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool inside = solid;
    bool any = false;
    const auto valid = [&](const int index) {
        return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (!valid(triangles[i]) || !valid(triangles[i + 1]) || !valid(triangles[i + 2])) {
            continue;
        }
        const glm::vec3& a = vertices[static_cast<std::size_t>(triangles[i])];
        const glm::vec3& b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        const glm::vec3& c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        any = true;
        // One face with p in front of it is enough to put p outside; a p on the face's plane gives
        // 0 and still counts as behind it.
        if (glm::dot(glm::cross(b - a, c - a), p - a) > 0.0F) {
            inside = false;
        }
        const glm::vec3 candidate = ClosestOnTriangle(p, a, b, c);
        const glm::vec3 offset = candidate - p;
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return any && !inside ? best : p;
}

}  // namespace engine::physics3d::geometry
