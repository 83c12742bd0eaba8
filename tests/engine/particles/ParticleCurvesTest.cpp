/*
 * Checks how a particle's look changes with age. The first two tests ask a system for the size and
 * colour of hand-made particles, so no frames are stepped and nothing random is involved. The last
 * one evaluates colour curves directly, without an engine, to pin down their rules for key order,
 * ends, jumps and bad times.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/particles/ColorCurve.h"
#include "tests/engine/particles/ParticleFixture.h"

namespace engine::particles {
namespace {

class ParticleCurves : public testing::ParticleFixture {};

// Compares with a tolerance because interpolated channels carry rounding error. Failures are
// reported at these lines, so callers looping over rows need a SCOPED_TRACE to show which row
// failed.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.R, expected.R, 1e-5f);
    EXPECT_NEAR(actual.G, expected.G, 1e-5f);
    EXPECT_NEAR(actual.B, expected.B, 1e-5f);
    EXPECT_NEAR(actual.A, expected.A, 1e-5f);
}

TEST_F(ParticleCurves, SizeAndColourFollowTheAgeOverLifetime) {
    ParticleSystem& system = MakeSystem();
    // Size from 1 down to 0, straight; colour white to half-transparent red at the middle, then
    // to clear.
    system.SizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    // The keys are deliberately out of time order; the curve has to sort them itself.
    system.ColorOverLifetime = ColorCurve(
        {{1.0f, Color::Clear()}, {0.0f, Color::White()}, {0.5f, Color(1.0f, 0.0f, 0.0f, 0.5f)}});
    struct Row {
        std::string name;
        float age;
        float lifetime;
        float expectedSize;
        Color expectedColor;
    };
    // Curves are read at age divided by lifetime and multiply the start values. At a quarter, size
    // is 3 * 0.75 = 2.25. The colour curve is midway between white and its middle key, (1, 0.5,
    // 0.5, 0.75), which times the start colour gives (0.5, 0.5, 0.5, 0.75). A zero lifetime must
    // not turn into 0 / 0.
    const std::vector<Row> rows = {
        {"at birth", 0.0f, 2.0f, 3.0f, {0.5f, 1.0f, 1.0f, 1.0f}},
        {"a quarter", 0.5f, 2.0f, 2.25f, {0.5f, 0.5f, 0.5f, 0.75f}},
        {"half way", 1.0f, 2.0f, 1.5f, {0.5f, 0.0f, 0.0f, 0.5f}},
        {"three quarters", 1.5f, 2.0f, 0.75f, {0.25f, 0.0f, 0.0f, 0.25f}},
        {"at death", 2.0f, 2.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"no lifetime reads as birth", 0.0f, 0.0f, 3.0f, {0.5f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Particle particle;
        particle.Age = row.age;
        particle.Lifetime = row.lifetime;
        particle.Size = 3.0f;
        particle.Color = {0.5f, 1.0f, 1.0f, 1.0f};
        EXPECT_NEAR(system.SizeOf(particle), row.expectedSize, 1e-5f);
        ExpectColorNear(system.ColorOf(particle), row.expectedColor);
    }
}

TEST_F(ParticleCurves, CurvesWithoutKeysLeaveStartValues) {
    ParticleSystem& system = MakeSystem();
    Particle particle;
    particle.Age = 0.7f;
    particle.Size = 2.5f;
    particle.Color = {0.2f, 0.4f, 0.6f, 0.8f};
    // Exact equality is intended: with no keys, the start values come back unscaled whatever the
    // age.
    EXPECT_EQ(system.SizeOf(particle), 2.5f);
    EXPECT_EQ(system.ColorOf(particle), particle.Color);
}

TEST(ColorCurve, KeysTable) {
    const Color red = Color::Red();
    const Color blue = Color::Blue();
    struct Row {
        std::string name;
        std::vector<ParticleColorKey> keys;
        float time;
        Color expected;
    };
    // Time 0.35 lies (0.35 - 0.2) / 0.6 = 0.25 of the way from red to blue, hence 0.75 red and
    // 0.25 blue. Two keys at the same time form a jump, so sorting must keep their given order or
    // the jump would run backwards. A NaN time has no place in any order, so its key must go
    // before it can disturb the others.
    const std::vector<Row> rows = {
        {"no keys is white", {}, 0.5f, Color::White()},
        {"one key everywhere", {{0.3f, red}}, 0.9f, red},
        {"before the first key holds it", {{0.2f, red}, {0.8f, blue}}, 0.0f, red},
        {"after the last key holds it", {{0.2f, red}, {0.8f, blue}}, 1.0f, blue},
        {"straight between keys", {{0.2f, red}, {0.8f, blue}}, 0.35f, {0.75f, 0.0f, 0.25f, 1.0f}},
        {"keys given out of order", {{0.8f, blue}, {0.2f, red}}, 0.35f, {0.75f, 0.0f, 0.25f, 1.0f}},
        {"a jump takes the later key from its time",
         {{0.0f, red}, {0.5f, red}, {0.5f, blue}},
         0.5f,
         blue},
        {"a jump keeps the earlier side straight",
         {{0.0f, Color::Black()}, {0.5f, red}, {0.5f, blue}},
         0.25f,
         {0.5f, 0.0f, 0.0f, 1.0f}},
        {"a key at a NaN time is dropped", {{std::nanf(""), blue}, {0.0f, red}}, 0.5f, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectColorNear(ColorCurve(row.keys).Evaluate(row.time), row.expected);
    }
}

}  // namespace
}  // namespace engine::particles
