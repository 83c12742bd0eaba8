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
    // The curve becomes a designer field once the registry knows how to hold a curve; until then
    // content tunes the duration and code supplies the shape.
    type.Name("Pim.CurveAndDuration").Field("Duration", &CurveAndDuration::Duration);
}

}  // namespace Pim
