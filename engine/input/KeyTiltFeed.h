#pragma once

// The accelerometer of a desktop, which has none: keys tilt an imagined device held upright in
// front of the player. Holding L lowers its right edge and J its left (by TiltDegrees, rolling
// about the axis out of the screen), and K lays it flat on its back; with none held it rests at
// RestingReading. Code that steers gravity by the accelerometer can so be played with a
// keyboard, and from input scripts, which press the same keys.
//
// Add it to the input service as a feed (Input::AddFeed). It reads the keys as they stood in
// the frame before, since feeds run before the frame's events are applied: a tilt follows its
// key one frame late.

#include <glm/vec3.hpp>

#include "engine/input/Input.h"

namespace engine::input {

struct KeyTiltSettings {
    // Degrees the device rolls while J or L is held.
    float TiltDegrees = 45.0F;
    // The reading while no tilt key is held (g, device axes): upright by default.
    glm::vec3 RestingReading = Input::UPRIGHT;
};

class KeyTiltFeed final : public IInputFeed {
public:
    explicit KeyTiltFeed(KeyTiltSettings settings = {});

    void Pump(Input& input) override;

    // The reading for a device rolled by `degrees` (positive: its right edge lowered).
    static glm::vec3 Rolled(float degrees);

private:
    KeyTiltSettings settings;
};

}  // namespace engine::input
