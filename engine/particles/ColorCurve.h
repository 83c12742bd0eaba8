#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/math/Color.h"
#include "engine/particles/ParticleSettings.h"

namespace engine::particles {

// A colour keyed over time: one curve per channel through the keys' colours, straight between
// neighbouring keys. Before the first key it holds the first colour, after the last the last; two
// keys at one time make a jump there (the later key holds from that time on). Keys that are not
// finite in time are dropped.
class ColorCurve {
public:
    ColorCurve() = default;
    // Keys in any order; they are sorted by time, equal times keeping their given order.
    explicit ColorCurve(std::vector<ParticleColorKey> keys);

    // White everywhere when there are no keys, so an empty curve leaves colours as they are.
    Color Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }
    std::span<const ParticleColorKey> Keys() const { return keys; }

private:
    std::vector<ParticleColorKey> keys;
    std::array<AnimationCurve, 4> channels;
};

}  // namespace engine::particles
