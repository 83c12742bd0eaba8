#pragma once

// Draws from a normal distribution, for idle times and small variations.

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/RandomGenerator.h"
#include "game/framework/RandomSource.h"

namespace Pim::RandomUtils {

namespace detail {
// The Box–Muller step: u1 in (0, 1], u2 in [0, 1].
float BoxMuller(float u1, float u2, float mean, float deviation);
// A uniform float in (0, 1] from 32 random bits: never 0, so its logarithm is always finite.
float PositiveUnit(std::uint32_t bits);
}  // namespace detail

// One draw from the normal distribution of `mean` and standard deviation `deviation`. Always
// finite for finite arguments: the first uniform number lies in (0, 1], never 0, so the result
// stays within about 5.8 deviations of the mean.
template <Utils::RandomSource Random>
float NormalizedRandom(float mean, float deviation, Random& random) {
    const float u1 = detail::PositiveUnit(random.NextUInt());
    const float u2 = random.Value();
    return detail::BoxMuller(u1, u2, mean, deviation);
}

// The same from the engine's shared generator.
inline float NormalizedRandom(float mean, float deviation) {
    return NormalizedRandom(mean, deviation, engine::Engine::Current().Random());
}

}  // namespace Pim::RandomUtils
