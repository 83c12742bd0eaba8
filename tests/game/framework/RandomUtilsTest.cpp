/*
 * Checks random draws around a given mean in two ways: with a scripted generator held at the ends
 * of its output, and by statistics over many draws from the engine's generator. The scripted cases
 * pass their generator in, so they run without the engine fixture.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/RandomUtils.h"
#include "tests/game/framework/FrameworkFixture.h"
#include "tests/game/framework/ScriptedRandom.h"

namespace Pim::Testing {
namespace {

TEST(RandomUtils, NormalizedRandomStaysFiniteAtTheEndsOfTheGenerator) {
    struct Row {
        const char* name;
        std::uint32_t bits;
        float unit;
    };
    const std::vector<Row> rows{
        {"a generator that yields 0", 0U, 0.0F},
        {"zero bits with the largest sine", 0U, 0.25F},
        {"all bits set", 0xFFFFFFFFU, 0.75F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedRandom random;
        random.Bits = row.bits;
        random.Unit = row.unit;
        const float value = RandomUtils::NormalizedRandom(10.0F, 2.0F, random);
        EXPECT_TRUE(std::isfinite(value)) << value;
        // The bound is 6 * 2 = 12, so a value between -2 and 22 passes.
        EXPECT_LT(std::fabs(value - 10.0F), 6.0F * 2.0F) << "within six deviations";
    }
}

class NormalizedRandomDraws : public FrameworkFixture {};

TEST_F(NormalizedRandomDraws, SamplesFromTheEngineGeneratorHaveTheAskedMeanAndDeviation) {
    constexpr int draws = 20000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < draws; ++i) {
        const double value = RandomUtils::NormalizedRandom(5.0F, 0.5F);
        sum += value;
        squares += value * value;
    }
    const double mean = sum / draws;
    // The variance is the mean of the squares less the square of the mean.
    const double deviation = std::sqrt(squares / draws - mean * mean);
    // The mean of 20000 independent draws with deviation 0.5 strays by about 0.5 / sqrt(20000) =
    // 0.0035, so 0.02 leaves ample room for chance.
    EXPECT_NEAR(mean, 5.0, 0.02);
    EXPECT_NEAR(deviation, 0.5, 0.02);
}

}  // namespace
}  // namespace Pim::Testing
