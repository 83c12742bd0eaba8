#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine::ui {

// An axis-aligned rectangle: its lower-left corner and its size. Units are whatever the user
// says (screen pixels for screen rectangles, canvas units for local ones). On screen, the origin
// is the lower-left corner of the window and y grows upwards, like world space: a drawer that
// works top-down flips y with the screen height.
struct UiRect {
    glm::vec2 Min{0.0F};
    glm::vec2 Size{0.0F};

    glm::vec2 Max() const { return Min + Size; }
    glm::vec2 Center() const { return Min + Size * 0.5F; }
    // Edges count as inside, so neighbouring rectangles both take a point on the shared edge.
    bool Contains(const glm::vec2& point) const {
        const glm::vec2 max = Max();
        return point.x >= Min.x && point.y >= Min.y && point.x <= max.x && point.y <= max.y;
    }
    // The overlap of two rectangles; an empty overlap has zero size.
    UiRect Intersect(const UiRect& other) const {
        const glm::vec2 low = glm::max(Min, other.Min);
        const glm::vec2 high = glm::max(low, glm::min(Max(), other.Max()));
        return {low, high - low};
    }

    friend bool operator==(const UiRect& a, const UiRect& b) = default;
};

}  // namespace engine::ui
