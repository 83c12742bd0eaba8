#pragma once

// CurveAndDuration: the shape and length of one animation, tuned by designers in scene data.
// The curve maps progress 0..1 onto the value handed to the animation's update; an animation
// with no curve uses the progress itself.

#include <optional>

#include "engine/anim/AnimationCurve.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

struct CurveAndDuration {
    // Ease-in-out from (0, 0) to (1, 1) with flat ends (3p² − 2p³ at progress p), 1 second.
    CurveAndDuration();
    CurveAndDuration(std::optional<engine::AnimationCurve> curve, float durationSeconds);

    // Shape of the animation; empty for the plain progress.
    std::optional<engine::AnimationCurve> Curve;
    // Length of the animation in seconds of game time.
    float Duration = 1.0F;

    // Shared presets, alive for the whole process: ease-in-out over 1 second (Default, Smooth)
    // and linear over 0 seconds (Instant).
    static const CurveAndDuration& Default();
    static const CurveAndDuration& Instant();
    static const CurveAndDuration& Smooth();

    static void Reflect(engine::TypeBuilder<CurveAndDuration>& type);
};

}  // namespace Pim
