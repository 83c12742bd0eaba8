#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The engine's shared pseudo-random source (Engine::Current().Random()). A fixed algorithm
// (PCG32), so a seed gives the same sequence on every machine and build.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x5EEDU) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform over all 32-bit values.
    std::uint32_t NextUInt();
    // An integer in [0, n); 0 when n <= 0.
    int Index(int n);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [a, b], both ends included (also when b < a: then in [b, a]).
    float Range(float a, float b);
    // A float in [0, 1], both ends included.
    float Value();
    // A point uniformly inside the unit circle (length <= 1).
    glm::vec2 InsideUnitCircle();

    // How Value maps 32 random bits onto [0, 1]: the top 24 bits over 2^24 - 1, so all-zero
    // bits give exactly 0 and all-one bits exactly 1.
    static float UnitFromBits(std::uint32_t bits);

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};

}  // namespace engine
