#pragma once

namespace engine {

// One key of an AnimationCurve. Tangents are slopes: value units per time unit.
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    // Slope of the curve arriving at this key (used by the segment on its left).
    float InTangent = 0.0f;
    // Slope of the curve leaving this key (used by the segment on its right).
    float OutTangent = 0.0f;

    friend bool operator==(const Keyframe& a, const Keyframe& b) = default;
};

}  // namespace engine
