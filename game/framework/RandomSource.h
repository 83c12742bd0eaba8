#pragma once

// What the random helpers draw from. The game always draws from the engine's shared generator
// (engine::RandomGenerator, Engine::Current().Random()); the helpers also take any other source
// with the same calls, so a test can script the draws.

#include <concepts>
#include <cstdint>

namespace Pim::Utils {

template <class R>
concept RandomSource = requires(R& random, int count, float bound) {
    { random.NextUInt() } -> std::convertible_to<std::uint32_t>;   // uniform over 32 bits
    { random.Index(count) } -> std::convertible_to<int>;           // [0, count)
    { random.Range(bound, bound) } -> std::convertible_to<float>;  // [a, b], both included
    { random.Value() } -> std::convertible_to<float>;              // [0, 1], both included
};

}  // namespace Pim::Utils
