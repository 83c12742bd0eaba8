#pragma once

// One finger on the screen, as the input service reports it for the current frame.
//
// Screen coordinates everywhere in the input service are pixels with the origin at the LOWER-left
// corner of the screen and y growing upwards (x right), so a screen point is also a point of a
// screen-overlay canvas, whose units are pixels. The SDL feed flips SDL's top-down y.

#include <glm/vec2.hpp>

namespace engine::input {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it lifted this frame (reported for exactly one frame)
    Canceled,    // the system took it away this frame (reported for exactly one frame)
};

struct Touch {
    // Stable while the finger is down; a small number, reused after the finger lifts.
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    // Pixels, lower-left origin.
    glm::vec2 Position{0.0F, 0.0F};
    // Movement since the last frame, pixels.
    glm::vec2 DeltaPosition{0.0F, 0.0F};
};

}  // namespace engine::input
