/*
 * Generates pseudo-random numbers from one 64-bit state. Every draw goes through NextUInt, so
 * adding, removing or reordering calls changes all later results for a seed. Index and
 * InsideUnitCircle may use a varying number of draws.
 */
#include "engine/core/RandomGenerator.h"

#include <cmath>

namespace engine {

namespace {
constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t PCG_STREAM = 1442695040888963407ULL;
constexpr float TWO_POW_24_MINUS_1 = 16777215.0F;
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the state to visit all 2^64 values before repeating.
    increment = PCG_STREAM | 1U;
    NextUInt();
    state += seed;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = state;
    state = old * PCG_MULTIPLIER + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // Rotates right by 0 to 31. The mask turns a left shift of 32, undefined for this type, into 0
    // when rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((~rotation + 1U) & 31U));
}

int RandomGenerator::Index(int n) {
    if (n <= 0) {
        return 0;
    }
    // Rejection keeps every index equally likely.
    const auto bound = static_cast<std::uint32_t>(n);
    // Computes 2^32 mod bound in 32 bits. For n = 6 it is 4, so values 0 to 3 are redrawn and the
    // rest divide evenly by 6.
    const std::uint32_t threshold = (~bound + 1U) % bound;
    for (;;) {
        const std::uint32_t value = NextUInt();
        if (value >= threshold) {
            return static_cast<int>(value % bound);
        }
    }
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first, since the distance between two ints can overflow int.
    const auto span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
    if (span > 0x7FFFFFFF) {
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
    }
    return minInclusive + Index(static_cast<int>(span));
}

float RandomGenerator::UnitFromBits(std::uint32_t bits) {
    // 24 bits fit a float exactly, so the conversion does not round.
    return static_cast<float>(bits >> 8U) / TWO_POW_24_MINUS_1;
}

float RandomGenerator::Value() {
    return UnitFromBits(NextUInt());
}

float RandomGenerator::Range(float a, float b) {
    const float t = Value();
    if (t >= 1.0F) {
        return b;  // exactly the far end, without rounding error
    }
    return a + (b - a) * t;
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    // Points in the square's corners are redrawn; about 79% are accepted.
    for (;;) {
        const glm::vec2 point(Range(-1.0F, 1.0F), Range(-1.0F, 1.0F));
        if (point.x * point.x + point.y * point.y <= 1.0F) {
            return point;
        }
    }
}

}  // namespace engine
