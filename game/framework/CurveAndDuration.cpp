#include "game/framework/CurveAndDuration.h"

#include <utility>

#include "engine/reflect/TypeRegistry.h"

namespace Pim {

CurveAndDuration::CurveAndDuration()
    : Curve(engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F)), Duration(1.0F) {}

CurveAndDuration::CurveAndDuration(std::optional<engine::AnimationCurve> curve,
                                   float durationSeconds)
    : Curve(std::move(curve)), Duration(durationSeconds) {}

const CurveAndDuration& CurveAndDuration::Default() {
    static const CurveAndDuration preset;
    return preset;
}

const CurveAndDuration& CurveAndDuration::Instant() {
    static const CurveAndDuration preset(engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F),
                                         0.0F);
    return preset;
}

const CurveAndDuration& CurveAndDuration::Smooth() {
    static const CurveAndDuration preset;
    return preset;
}

void CurveAndDuration::Reflect(engine::TypeBuilder<CurveAndDuration>& type) {
    // Content that leaves the curve out keeps the ease-in-out of the constructor; null clears it,
    // and the animation then follows the plain progress.
    type.Name("Pim.CurveAndDuration")
        .Field("Curve", &CurveAndDuration::Curve)
        .Tooltip("progress 0..1 to the animated value; null for the plain progress")
        .Field("Duration", &CurveAndDuration::Duration)
        .Tooltip("seconds");
}

}  // namespace Pim
