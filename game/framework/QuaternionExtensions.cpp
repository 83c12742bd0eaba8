/*
 * Damps the angle between two rotations, then turns by the share of it that the damping removed.
 */
#include "game/framework/QuaternionExtensions.h"

#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"

namespace Pim::Utils::QuaternionExtensions {

glm::quat SmoothDamp(const glm::quat& current, const glm::quat& target, float& velocity,
                     float smoothTimeSeconds, float maxSpeed, float deltaTimeSeconds) {
    // The exact comparison works because CURRENT_FRAME_TIME is a marker, not a measured time.
    const float step = deltaTimeSeconds == CURRENT_FRAME_TIME
                           ? static_cast<float>(engine::Engine::Current().Time().DeltaTime())
                           : deltaTimeSeconds;
    const float angle = engine::math::Angle(current, target);
    // The velocity is damped even when the rotations already agree, so it settles.
    const float damped =
        engine::math::SmoothDampAngle(angle, 0.0F, velocity, smoothTimeSeconds, step, maxSpeed);
    if (angle == 0.0F) {
        return target;
    }
    // With 40 degrees left and 30 after damping, the fraction is 1 - 30/40 = 0.25. The zero test
    // above prevents a division by zero.
    return engine::math::SlerpUnclamped(current, target, 1.0F - damped / angle);
}

}  // namespace Pim::Utils::QuaternionExtensions
