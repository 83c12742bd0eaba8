#include "engine/particles/ColorCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::particles {

namespace {

float Channel(const Color& color, const std::size_t channel) {
    return color.ToVector()[static_cast<glm::length_t>(channel)];
}

}  // namespace

ColorCurve::ColorCurve(std::vector<ParticleColorKey> given) : keys(std::move(given)) {
    std::erase_if(keys, [](const ParticleColorKey& key) { return !std::isfinite(key.Time); });
    std::stable_sort(
        keys.begin(), keys.end(),
        [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.Time < b.Time; });
    // Straight segments: a key leaves with the slope towards its right neighbour and arrives
    // with the slope from its left one. A jump (two keys at one time) has no slope; flat
    // tangents keep the segments beside it straight.
    const auto slope = [&](const std::size_t left, const std::size_t channel) {
        const float span = keys[left + 1].Time - keys[left].Time;
        if (span <= 0.0f) {
            return 0.0f;
        }
        return (Channel(keys[left + 1].Color, channel) - Channel(keys[left].Color, channel)) / span;
    };
    for (std::size_t channel = 0; channel < channels.size(); ++channel) {
        std::vector<Keyframe> frames;
        frames.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Keyframe frame;
            frame.Time = keys[i].Time;
            frame.Value = Channel(keys[i].Color, channel);
            frame.InTangent = i > 0 ? slope(i - 1, channel) : 0.0f;
            frame.OutTangent = i + 1 < keys.size() ? slope(i, channel) : 0.0f;
            frames.push_back(frame);
        }
        channels[channel] = AnimationCurve(std::move(frames));
    }
}

Color ColorCurve::Evaluate(const float time) const {
    if (keys.empty()) {
        return Color::White();
    }
    return {channels[0].Evaluate(time), channels[1].Evaluate(time), channels[2].Evaluate(time),
            channels[3].Evaluate(time)};
}

}  // namespace engine::particles
