// The shared random generator: repeatable from a seed, and every draw inside its promised range.

#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine {
namespace {

TEST(RandomGeneratorTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomGenerator a(42);
    RandomGenerator b(42);
    RandomGenerator c(43);
    std::vector<std::uint32_t> fromA;
    std::vector<std::uint32_t> fromB;
    std::vector<std::uint32_t> fromC;
    for (int i = 0; i < 16; ++i) {
        fromA.push_back(a.NextUInt());
        fromB.push_back(b.NextUInt());
        fromC.push_back(c.NextUInt());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again restarts the sequence, although 16 values have been drawn already.
    a.Seed(42);
    EXPECT_EQ(a.NextUInt(), fromB.front());
}

TEST(RandomGeneratorTest, DrawsStayInTheirRanges) {
    // The fixed seed makes the 2000 draws the same in each run, so this test cannot fail by
    // chance.
    RandomGenerator random(7);
    std::set<int> indices;
    for (int i = 0; i < 2000; ++i) {
        const int index = random.Index(5);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 5);
        indices.insert(index);
        // The upper end is left out for integers but allowed for floats: Range(-3, 2) gives -3 to
        // 1, Range(2.0F, 4.0F) may give 4.
        const int ranged = random.Range(-3, 2);
        ASSERT_GE(ranged, -3);
        ASSERT_LT(ranged, 2);
        const float value = random.Range(2.0F, 4.0F);
        ASSERT_GE(value, 2.0F);
        ASSERT_LE(value, 4.0F);
        const glm::vec2 point = random.InsideUnitCircle();
        // The small allowance is for rounding in the length of a point on the rim.
        ASSERT_LE(glm::length(point), 1.0F + 1e-6F);
    }
    EXPECT_EQ(indices.size(), 5U);  // every index comes up
    // An empty range has no valid draw; Index gives 0 and Range its lower bound.
    EXPECT_EQ(random.Index(0), 0);
    EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(RandomGeneratorTest, UnitValuesIncludeBothEnds) {
    EXPECT_EQ(RandomGenerator::UnitFromBits(0U), 0.0F);
    EXPECT_EQ(RandomGenerator::UnitFromBits(0xFFFFFFFFU), 1.0F);
    // This input is 0x100 below the largest and must already be less than 1, just as 0x100 must
    // already be above 0.
    EXPECT_LT(RandomGenerator::UnitFromBits(0xFFFFFEFFU), 1.0F);
    EXPECT_GT(RandomGenerator::UnitFromBits(0x00000100U), 0.0F);
}

class EngineRandomTest : public testing::EngineFixture {};

TEST_F(EngineRandomTest, TheEnginesGeneratorIsSeededFromTheSettings) {
    RandomGenerator expected(1);  // the fixture's seed
    // Compares first draws, so it also requires that nothing has drawn from the engine's generator
    // during start-up.
    EXPECT_EQ(GetEngine().Random().NextUInt(), expected.NextUInt());
}

}  // namespace
}  // namespace engine
