/*
 * Evaluates and edits curves of keyed values over time. The factories and the constructor feed one
 * key list that stays sorted by time, and evaluation relies on that order to find a segment by
 * binary search and blend its two keys. Construction and insertion keep non-finite times out,
 * because they would break the order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.Time < b.Time;
}

// Cubic Hermite on one segment, with the tangents scaled from slopes to the segment's length.
float EvaluateSegment(const Keyframe& left, const Keyframe& right, const float time) {
    // Halfway, at s = 0.5, the values weigh 0.5 and 0.5 and the slopes 0.125 and -0.125. Slopes
    // are value per unit of time, hence the factor length. The division needs right to be strictly
    // later than left.
    const float length = right.Time - left.Time;
    const float s = (time - left.Time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float startWeight = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float startSlopeWeight = s3 - 2.0f * s2 + s;
    const float endWeight = -2.0f * s3 + 3.0f * s2;
    const float endSlopeWeight = s3 - s2;
    return startWeight * left.Value + startSlopeWeight * length * left.OutTangent +
           endWeight * right.Value + endSlopeWeight * length * right.InTangent;
}

AnimationCurve TwoKeys(const float startTime, const float startValue, const float endTime,
                       const float endValue, const float tangent) {
    return AnimationCurve(
        {{startTime, startValue, tangent, tangent}, {endTime, endValue, tangent, tangent}});
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {
    assert(std::all_of(this->keys.begin(), this->keys.end(),
                       [](const Keyframe& key) { return std::isfinite(key.Time); }) &&
           "AnimationCurve: key times must be finite");
    // Sorting with NaN in the range is undefined behaviour, so such keys never reach it.
    std::erase_if(this->keys, [](const Keyframe& key) { return !std::isfinite(key.Time); });
    // Stable, because two keys at one time form a jump whose direction is their given order.
    std::stable_sort(this->keys.begin(), this->keys.end(), EarlierTime);
}

AnimationCurve AnimationCurve::EaseInOut(const float startTime, const float startValue,
                                         const float endTime, const float endValue) {
    return TwoKeys(startTime, startValue, endTime, endValue, 0.0f);
}

AnimationCurve AnimationCurve::Linear(const float startTime, const float startValue,
                                      const float endTime, const float endValue) {
    const float length = endTime - startTime;
    // From (0, 0) to (0.5, 2) the slope is 4. Equal times would divide by zero; flat tangents
    // serve there, since no segment is evaluated between two such keys.
    const float slope = length == 0.0f ? 0.0f : (endValue - startValue) / length;
    return TwoKeys(startTime, startValue, endTime, endValue, slope);
}

AnimationCurve AnimationCurve::Constant(const float startTime, const float endTime,
                                        const float value) {
    return TwoKeys(startTime, value, endTime, value, 0.0f);
}

float AnimationCurve::Evaluate(const float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // Negated so that NaN, which fails every comparison, ends here; the search below would find no
    // later key for it and give the end iterator.
    if (!(time >= keys.front().Time)) {
        return keys.front().Value;
    }
    // Includes the last key's own time, so the search below is sure to find a key strictly later
    // than time.
    if (time >= keys.back().Time) {
        return keys.back().Value;
    }
    // The first key strictly later than `time` ends the segment; the key before it starts it, so
    // the segment never has zero length and a jump takes the later key's value at its time.
    const auto right =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](const float t, const Keyframe& key) { return t < key.Time; });
    return EvaluateSegment(*(right - 1), *right, time);
}

std::optional<std::size_t> AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.Time)) {
        return std::nullopt;
    }
    // Finds the first key not earlier than the new one, so one comparison is enough to detect an
    // equal time.
    const auto position = std::lower_bound(keys.begin(), keys.end(), key, EarlierTime);
    if (position != keys.end() && position->Time == key.Time) {
        return std::nullopt;
    }
    // With keys at 0 and 1, a key at 0.5 gets index 1 and the later key moves up by one.
    const auto inserted = keys.insert(position, key);
    return static_cast<std::size_t>(inserted - keys.begin());
}

std::optional<std::size_t> AnimationCurve::AddKey(const float time, const float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

void AnimationCurve::RemoveKey(const std::size_t index) {
    assert(index < keys.size() && "AnimationCurve::RemoveKey: index out of range");
    if (index < keys.size()) {
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// The reference points into the key list, so adding or removing keys can invalidate it.
const Keyframe& AnimationCurve::Key(const std::size_t index) const {
    assert(index < keys.size() && "AnimationCurve::Key: index out of range");
    return keys[index];
}

float AnimationCurve::StartTime() const {
    return keys.empty() ? 0.0f : keys.front().Time;
}

float AnimationCurve::EndTime() const {
    return keys.empty() ? 0.0f : keys.back().Time;
}

float AnimationCurve::Duration() const {
    return EndTime() - StartTime();
}

}  // namespace engine
