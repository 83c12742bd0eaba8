/*
 * Checks how an AnimationCurve builds, orders and samples its keys. One table sends presets,
 * hand-made keys and empty curves through Evaluate; the later tests cover keys that share a time,
 * the index AddKey returns, and the start, end and duration. No test depends on another, as each
 * builds its own curves.
 */
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

std::vector<float> Times(const AnimationCurve& curve) {
    std::vector<float> times;
    for (const Keyframe& key : curve.Keys()) {
        times.push_back(key.Time);
    }
    return times;
}

// Two segments with different tangents on each side of the middle key, so a mix-up between in
// and out tangents, or unscaled tangents, shows. The expected values are worked by hand from the
// Hermite weights at s = 0.25 and s = 0.5.
AnimationCurve TwoSegments() {
    // A key is time, value, in tangent, out tangent. At time 0.5 the first segment has s = 0.25
    // and length 2, so the out tangent gives 0.140625 * 2 * 2 = 0.5625, the end value 0.15625 and
    // the in tangent -0.046875 * 2 * -1 = 0.09375: together 0.8125.
    return AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 3.0f}, {3.0f, 0.0f, 0.0f, 0.0f}});
}

TEST(AnimationCurve, EvaluatesKnownValues) {
    struct Row {
        const char* name;
        // A factory instead of a curve, so a row can name TwoSegments or a lambda, and the curve
        // is built under the row's trace.
        std::function<AnimationCurve()> make;
        float time;
        float expected;
    };
    // With flat ends and values from 0 to 1, a quarter of the way gives 3 * 0.0625 - 2 * 0.015625
    // = 0.15625. The stretched row has the same s, hence 10 + 20 * 0.15625 = 13.125.
    const auto easeInOut = [] { return AnimationCurve::EaseInOut(0, 0, 1, 1); };
    const Row rows[] = {
        {"ease-in-out at a quarter", easeInOut, 0.25f, 0.15625f},
        {"ease-in-out in the middle", easeInOut, 0.5f, 0.5f},
        {"ease-in-out at three quarters", easeInOut, 0.75f, 0.84375f},
        {"ease-in-out before the start holds the first value", easeInOut, -3.0f, 0.0f},
        {"ease-in-out after the end holds the last value", easeInOut, 7.0f, 1.0f},
        {"ease-in-out stretched", [] { return AnimationCurve::EaseInOut(2, 10, 6, 30); }, 3.0f,
         13.125f},
        {"linear", [] { return AnimationCurve::Linear(0, 2, 4, 10); }, 1.0f, 4.0f},
        {"linear near the end", [] { return AnimationCurve::Linear(0, 2, 4, 10); }, 3.0f, 8.0f},
        {"linear with times given backwards", [] { return AnimationCurve::Linear(1, 10, 0, 0); },
         0.25f, 2.5f},
        {"constant", [] { return AnimationCurve::Constant(0, 1, 0.7f); }, 0.4f, 0.7f},
        {"no keys", [] { return AnimationCurve(); }, 0.5f, 0.0f},
        {"one key",
         [] {
             return AnimationCurve({{3.0f, 4.0f, 9.0f, 9.0f}});
         },
         -1.0f, 4.0f},
        {"two segments, first quarter", TwoSegments, 0.5f, 0.8125f},
        {"two segments, first middle", TwoSegments, 1.0f, 1.25f},
        {"two segments, on the middle key", TwoSegments, 2.0f, 1.0f},
        {"two segments, second middle", TwoSegments, 2.5f, 0.875f},
        {"nan time gives the first value", TwoSegments, std::numeric_limits<float>::quiet_NaN(),
         0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.make().Evaluate(row.time), row.expected, 1e-6f);
    }
}

TEST(AnimationCurve, KeysOfEqualTimeMakeAJump) {
    const AnimationCurve step({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f) << "the later key holds from the jump on";
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);

    // Before the start the first of the two keys holds; at their shared time the later one does.
    const AnimationCurve jumpAtStart({{0, 0}, {0, 5}, {1, 5}});
    EXPECT_EQ(jumpAtStart.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(jumpAtStart.Evaluate(0.0f), 5.0f);

    // Equal start and end times leave a span of no length, which has to act as a jump and not as a
    // division by zero.
    const AnimationCurve preset = AnimationCurve::EaseInOut(1, 0, 1, 5);
    EXPECT_EQ(preset.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(preset.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeepsKeysInTimeOrder) {
    const AnimationCurve sorted({{2, 20}, {0, 0}, {1, 10}});
    EXPECT_EQ(Times(sorted), (std::vector<float>{0, 1, 2}));
    EXPECT_FLOAT_EQ(sorted.Evaluate(1.0f), 10.0f);

    AnimationCurve curve;
    // AddKey returns the index where the key landed: the key at 0 pushes the one at 1 up, and the
    // key at 2 goes in below the one at 3.
    EXPECT_EQ(curve.AddKey(1, 10), 0u);
    EXPECT_EQ(curve.AddKey(0, 0), 0u);
    EXPECT_EQ(curve.AddKey({3, 30, 1, 1}), 2u);
    EXPECT_EQ(curve.AddKey(2, 20), 2u);
    EXPECT_EQ(curve.AddKey(1, 99), std::nullopt) << "a key at that time already exists";
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), std::nullopt);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::infinity(), 1), std::nullopt);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 3}));
    // Still 10, so the refused key did not overwrite the value there.
    EXPECT_EQ(curve.Key(1).Value, 10.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(Times(curve), (std::vector<float>{1, 2, 3}));
    // The tangents travelled with their key through the insertion and the removal.
    EXPECT_EQ(curve.Key(2), (Keyframe{3, 30, 1, 1}));
}

TEST(AnimationCurve, TimeSpan) {
    struct Row {
        const char* name;
        AnimationCurve curve;
        float start;
        float end;
        float duration;
    };
    const Row rows[] = {
        {"no keys", AnimationCurve(), 0, 0, 0},
        {"one key", AnimationCurve({{2, 1}}), 2, 2, 0},
        {"preset", AnimationCurve::Linear(0.5f, 0, 2, 1), 0.5f, 2, 1.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.curve.StartTime(), row.start);
        EXPECT_EQ(row.curve.EndTime(), row.end);
        EXPECT_EQ(row.curve.Duration(), row.duration);
        EXPECT_EQ(row.curve.KeyCount(), row.curve.Keys().size());
    }
}

}  // namespace
}  // namespace engine
