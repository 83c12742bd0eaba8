#pragma once

// How a drag-to-spawn gesture reads a swipe: the pointer samples of its first moments, judged
// for direction, movement and angle. Pure functions over the samples, so the gesture and the
// paint swatches judge a swipe the same way.

#include <optional>
#include <span>

#include <glm/vec2.hpp>

namespace Pim {

// Whether a pointer position is a real one (PlayerInput::GetInputPixel reads NaN with no pointer
// down).
bool IsRealPointer(const glm::vec2& point);

// Seconds of game time now: what the gestures' timers count.
double GestureSeconds();

// Which ways a spawning swipe may go, judged from the first sample to the last (screen pixels,
// y up).
struct SpawnDirections {
    bool Up = false;
    bool Down = false;
    bool Right = true;
    bool Left = false;
};

// Whether the last sample lies, from the first, in one of the allowed directions; false for
// fewer than two samples.
bool IsAllowedDirection(std::span<const glm::vec2> samples, const SpawnDirections& directions);

// The largest distance from the first sample to any sample (pixels); 0 without samples.
float LargestMovement(std::span<const glm::vec2> samples);

// The angle of the least-squares line y = a + b x through the samples, |atan b| in degrees
// (0 .. 90), computed in double precision; a line that is not a number (all x equal: a vertical
// swipe) counts as 90. `horizontalList` measures from the vertical instead (|angle - 90|), for a
// list that scrolls sideways and spawns with vertical swipes.
double SwipeAngleDegrees(std::span<const glm::vec2> samples, bool horizontalList);

// The angle between the swipe from the first to the last sample and `direction`, 0 .. 180
// degrees, or no value when either has no length.
std::optional<float> AngleToDirection(std::span<const glm::vec2> samples,
                                      const glm::vec2& direction);

}  // namespace Pim
