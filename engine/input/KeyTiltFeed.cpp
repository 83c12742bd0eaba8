#include "engine/input/KeyTiltFeed.h"

#include <cmath>
#include <numbers>

namespace engine::input {

KeyTiltFeed::KeyTiltFeed(KeyTiltSettings settings) : settings(settings) {}

glm::vec3 KeyTiltFeed::Rolled(float degrees) {
    // Gravity, straight down in the world, seen from a device turned clockwise by the angle.
    const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
    return {std::sin(radians), -std::cos(radians), 0.0F};
}

void KeyTiltFeed::Pump(Input& input) {
    if (input.GetKey(KeyCode::K)) {
        input.QueueAcceleration({0.0F, 0.0F, -1.0F});
        return;
    }
    const int roll = (input.GetKey(KeyCode::L) ? 1 : 0) - (input.GetKey(KeyCode::J) ? 1 : 0);
    input.QueueAcceleration(roll == 0 ? settings.RestingReading
                                      : Rolled(static_cast<float>(roll) * settings.TiltDegrees));
}

}  // namespace engine::input
