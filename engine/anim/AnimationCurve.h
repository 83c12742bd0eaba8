#pragma once

// A curve through keys, evaluated by cubic Hermite segments. Animations map their progress
// through one; designers shape it in content (see AnimationCurveJson.h).
//
// Between two neighbouring keys the curve is the cubic that passes through both values, leaving
// the left key with its OutTangent and arriving at the right key with its InTangent. Before the
// first key it holds the first value and after the last key the last value. One key gives a
// constant; no keys give 0 everywhere.
//
// Keys are kept sorted by time. Two keys may share a time: the curve then jumps there, taking the
// later key's value from that time on.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/anim/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    // A curve with no keys: evaluates to 0.
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time, keys of equal time keeping their given order.
    // Times must be finite (a programming error otherwise; such keys are dropped in builds
    // without assertions).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Flat tangents at both ends: from (0, 0) to (1, 1) it is 3p² − 2p³ (0.15625 at 0.25).
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime,
                                    float endValue);
    // A straight line: every tangent equals the slope between the two keys.
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    // `value` at both keys, with flat tangents.
    static AnimationCurve Constant(float startTime, float endTime, float value);
    // For all three: equal start and end times give a jump from the start value to the end value
    // at that time, with flat tangents.

    // The curve's value at `time` (see the top of this header). A NaN time gives the first key's
    // value.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index. A key already at exactly that time is
    // left as it is, and the call returns no value; a non-finite time is refused the same way.
    std::optional<std::size_t> AddKey(const Keyframe& key);
    // A key with flat tangents.
    std::optional<std::size_t> AddKey(float time, float value);
    // Removes the key at `index` (which must be below KeyCount()).
    void RemoveKey(std::size_t index);

    std::span<const Keyframe> Keys() const { return keys; }
    std::size_t KeyCount() const { return keys.size(); }
    // The key at `index`, which must be below KeyCount().
    const Keyframe& Key(std::size_t index) const;

    // Time of the first and of the last key; 0 without keys.
    float StartTime() const;
    float EndTime() const;
    // EndTime() − StartTime(): 0 with fewer than two keys.
    float Duration() const;

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace engine
