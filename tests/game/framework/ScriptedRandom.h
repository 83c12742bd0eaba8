#pragma once

// A random source whose draws the test decides. Range(a, b) asks `pick` for the float draw, so a
// test can land on either end of the range or on any value; the other draws return fixed values.

#include <cstdint>
#include <functional>

namespace Pim::Testing {

struct ScriptedRandom {
    std::function<float(float low, float high)> Pick = [](float low, float) { return low; };
    std::uint32_t Bits = 0;
    int IndexDraw = 0;
    float Unit = 0.0F;

    std::uint32_t NextUInt() { return Bits; }
    int Index(int /*count*/) { return IndexDraw; }
    float Range(float low, float high) { return Pick(low, high); }
    float Value() { return Unit; }
};

}  // namespace Pim::Testing
