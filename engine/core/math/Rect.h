#pragma once

// A 2D axis-aligned rectangle: a corner position and a size, in whatever units the caller works
// in (pixels for the user interface). A negative width or height is allowed and spans the other
// way from the position; Min and Max always give the lower and upper corners.

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    // The corner the size is measured from (the lower corner when the size is positive).
    glm::vec2 Position{0.0f};
    glm::vec2 Size{0.0f};

    constexpr Rect() = default;
    constexpr Rect(const float x, const float y, const float width, const float height)
        : Position(x, y), Size(width, height) {}
    static Rect FromMinMax(const glm::vec2& corner, const glm::vec2& oppositeCorner);

    glm::vec2 Min() const { return glm::min(Position, Position + Size); }
    glm::vec2 Max() const { return glm::max(Position, Position + Size); }
    glm::vec2 Center() const { return Position + Size * 0.5f; }
    float Width() const { return Size.x; }
    float Height() const { return Size.y; }

    // True for a point inside or on the lower edges; the upper edges belong to the neighbour, so
    // rectangles that tile a region never both claim a point.
    bool Contains(const glm::vec2& point) const;

    // True when the rectangles share some area; rectangles that only touch do not overlap.
    // A rectangle of zero width or height contains nothing and overlaps nothing.
    bool Overlaps(const Rect& other) const;

    friend bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace engine
