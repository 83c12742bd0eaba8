/*
 * Builds rectangles from corners and tests them against points and each other. The tests work on
 * Min and Max, so a negative size needs no special handling.
 */
#include "engine/core/math/Rect.h"

namespace engine {

Rect Rect::FromMinMax(const glm::vec2& corner, const glm::vec2& oppositeCorner) {
    const glm::vec2 low = glm::min(corner, oppositeCorner);
    const glm::vec2 high = glm::max(corner, oppositeCorner);
    Rect rect;
    rect.Position = low;
    rect.Size = high - low;
    return rect;
}

bool Rect::Contains(const glm::vec2& point) const {
    const glm::vec2 low = Min();
    // Position x 10 with width -4 covers 6 up to, but not including, 10.
    const glm::vec2 high = Max();
    return point.x >= low.x && point.x < high.x && point.y >= low.y && point.y < high.y;
}

bool Rect::Overlaps(const Rect& other) const {
    const glm::vec2 low = Min();
    const glm::vec2 high = Max();
    const glm::vec2 otherLow = other.Min();
    const glm::vec2 otherHigh = other.Max();
    // An empty rectangle lying inside another still shares no area with it.
    const bool empty = low.x == high.x || low.y == high.y;
    const bool otherEmpty = otherLow.x == otherHigh.x || otherLow.y == otherHigh.y;
    if (empty || otherEmpty) {
        return false;
    }
    // Strict comparisons exclude shared edges: x ranges 0..2 and 2..4 fail at 2 < 2.
    return otherLow.x < high.x && otherHigh.x > low.x && otherLow.y < high.y && otherHigh.y > low.y;
}

}  // namespace engine
