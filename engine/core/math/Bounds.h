#pragma once

// An axis-aligned box. Faces belong to the box: a point on a face is contained, and boxes that
// only touch intersect.
//
// The box keeps its corners rather than centre and extents, so a point it was grown to take in
// is contained exactly, with no rounding in between.

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/math/Ray.h"

namespace engine {

class Bounds {
public:
    // A default Bounds is the single point at the origin.
    constexpr Bounds() = default;
    // The box of `size` centred on `center`; negative sizes count as their magnitude.
    Bounds(const glm::vec3& center, const glm::vec3& size);
    // The box spanning two corners, given in any order.
    static Bounds FromMinMax(const glm::vec3& corner, const glm::vec3& oppositeCorner);

    const glm::vec3& Min() const { return low; }
    const glm::vec3& Max() const { return high; }
    glm::vec3 Center() const { return (low + high) * 0.5f; }
    // Half the size on each axis; never negative.
    glm::vec3 Extents() const { return (high - low) * 0.5f; }
    glm::vec3 Size() const { return high - low; }

    // Grows the box just enough to contain the point or the other box. To bound a set of points,
    // start from a zero-size box at the first one (a default box would also take in the origin).
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);

    // Grows the size on every axis by `amount`, half on each side (a negative amount shrinks it,
    // down to zero size at the centre).
    void Expand(float amount);

    // True when the boxes share at least one point; touching faces count.
    bool Intersects(const Bounds& other) const;
    // True when the point is inside or on a face.
    bool Contains(const glm::vec3& point) const;

    // The point of the box nearest to `point`: the point itself when contained.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Squared distance from the box to `point`; 0 when contained.
    float SqrDistance(const glm::vec3& point) const;

    // The distance along the ray to where it enters the box; 0 when the origin is inside (or on a
    // face). No value when the ray misses or the box lies behind the origin.
    std::optional<float> IntersectRay(const Ray& ray) const;

    friend bool operator==(const Bounds& a, const Bounds& b) = default;

private:
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
};

}  // namespace engine
