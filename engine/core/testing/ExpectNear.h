#pragma once

// A test check for glm vectors: each coordinate within a tolerance, each failing one reported.

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace engine::testing {

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected,
                       const float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::testing
