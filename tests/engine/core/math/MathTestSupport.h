#pragma once

// Comparisons of glm values for the math tests, with readable failure messages.

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine::test {

template <glm::length_t L>
std::string Describe(const glm::vec<L, float>& v) {
    std::ostringstream out;
    out << "(";
    for (glm::length_t i = 0; i < L; ++i) {
        out << (i == 0 ? "" : ", ") << v[i];
    }
    out << ")";
    return out.str();
}

inline std::string Describe(const glm::quat& q) {
    std::ostringstream out;
    out << "quat(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
    return out.str();
}

// Every component within `tolerance`.
template <glm::length_t L>
::testing::AssertionResult VectorsNear(const char* actualText, const char* expectedText,
                                       const char* /*toleranceText*/,
                                       const glm::vec<L, float>& actual,
                                       const glm::vec<L, float>& expected, const float tolerance) {
    for (glm::length_t i = 0; i < L; ++i) {
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << actualText << " = " << Describe(actual) << " differs from " << expectedText
                   << " = " << Describe(expected) << " by more than " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// The same rotation: unit quaternions whose components all agree within `tolerance`, up to the
// sign of the whole quaternion (q and -q are the same rotation). Component by component, so the
// check stays sensitive to small angles and does not lean on the code under test.
inline ::testing::AssertionResult SameRotation(const char* actualText, const char* expectedText,
                                               const char* /*toleranceText*/,
                                               const glm::quat& actual, const glm::quat& expected,
                                               const float tolerance) {
    const glm::vec4 a(actual.x, actual.y, actual.z, actual.w);
    const glm::vec4 b = glm::normalize(glm::vec4(expected.x, expected.y, expected.z, expected.w));
    const float sameSign = glm::length(a - b);
    const float oppositeSign = glm::length(a + b);
    const float mismatch = sameSign < oppositeSign ? sameSign : oppositeSign;
    if (!(mismatch <= tolerance) || !(std::abs(glm::length(a) - 1.0f) <= tolerance)) {
        return ::testing::AssertionFailure()
               << actualText << " = " << Describe(actual) << " is not the rotation " << expectedText
               << " = " << Describe(expected) << " (off by " << mismatch << ", length "
               << glm::length(a) << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test

// Lets GoogleTest print glm values in failure messages (found by argument-dependent lookup).
namespace glm {
template <length_t L, qualifier Q>
void PrintTo(const vec<L, float, Q>& v, std::ostream* out) {
    *out << ::engine::test::Describe(vec<L, float>(v));
}
inline void PrintTo(const quat& q, std::ostream* out) {
    *out << ::engine::test::Describe(q);
}
}  // namespace glm

#define EXPECT_VEC_NEAR(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(::engine::test::VectorsNear, actual, expected, tolerance)
#define ASSERT_VEC_NEAR(actual, expected, tolerance) \
    ASSERT_PRED_FORMAT3(::engine::test::VectorsNear, actual, expected, tolerance)
#define EXPECT_SAME_ROTATION(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(::engine::test::SameRotation, actual, expected, tolerance)
