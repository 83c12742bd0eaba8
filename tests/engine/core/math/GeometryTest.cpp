/*
 * Checks the geometric shapes of the engine: boxes, rays, planes and rectangles. Tables of named
 * rows feed one query at a time, with SCOPED_TRACE naming the row that failed. Rays tie the tests
 * together, since the box and plane tests cast them and expect distances in world units, which
 * relies on the unit direction checked in the Ray test. Edge rules differ by type: boxes include
 * their faces, while rectangles leave out their upper edges.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "tests/engine/core/math/MathTestSupport.h"

namespace engine {
namespace {

// A cube of side 2 around the origin.
const Bounds UNIT_CUBE(glm::vec3(0.0f), glm::vec3(2.0f));

TEST(Bounds, GrowsToTakeInEveryPointExactly) {
    // Awkward decimals: a centre-and-extents box would lose some of these to rounding.
    const glm::vec3 points[] = {
        {0.1f, 0.7f, -0.3f}, {1.1f, -0.3f, 0.2f}, {0.3f, 3.3f, 100.1f}, {-0.7f, 0.2f, 0.1f}};
    // Starts as a box of no size at the first point, so nothing but the listed points can widen
    // it.
    Bounds bounds(points[0], glm::vec3(0.0f));
    for (const glm::vec3& point : points) {
        bounds.Encapsulate(point);
    }
    // A second loop, because a later Encapsulate must not push out a point taken in earlier.
    for (const glm::vec3& point : points) {
        EXPECT_TRUE(bounds.Contains(point)) << ::testing::PrintToString(point);
    }
    EXPECT_EQ(bounds.Min(), glm::vec3(-0.7f, -0.3f, -0.3f));
    EXPECT_EQ(bounds.Max(), glm::vec3(1.1f, 3.3f, 100.1f));

    // The corners are sorted axis by axis: x gives 4..5, y gives 5..6 and z gives -1..5. Extents
    // are half the size, so z has 3.
    Bounds other = Bounds::FromMinMax(glm::vec3(5, 5, 5), glm::vec3(4, 6, -1));
    EXPECT_EQ(other.Min(), glm::vec3(4, 5, -1));
    // A tolerance of 0 asks for exact equality but keeps the message that prints both vectors.
    EXPECT_VEC_NEAR(other.Center(), glm::vec3(4.5f, 5.5f, 2.0f), 0.0f);
    EXPECT_VEC_NEAR(other.Extents(), glm::vec3(0.5f, 0.5f, 3.0f), 0.0f);
    // Taking in a whole box gives the union: x runs from the -0.7 of one to the 5 of the other.
    other.Encapsulate(bounds);
    EXPECT_EQ(other.Min(), glm::vec3(-0.7f, -0.3f, -1.0f));
    EXPECT_EQ(other.Max(), glm::vec3(5.0f, 6.0f, 100.1f));
}

TEST(Bounds, SizeAndExpand) {
    Bounds bounds(glm::vec3(1, 2, 3), glm::vec3(-2, 4, 6));
    EXPECT_EQ(bounds.Size(), glm::vec3(2, 4, 6)) << "negative size counts as its magnitude";
    // The amount is added to the full size, not to each side, and the centre stays put: 2, 4, 6
    // become 3, 5, 7.
    bounds.Expand(1.0f);
    EXPECT_EQ(bounds.Size(), glm::vec3(3, 5, 7));
    EXPECT_EQ(bounds.Center(), glm::vec3(1, 2, 3));
    // On x, 3 - 4 would be -1 and is held at 0; the other axes still shrink by the full 4.
    bounds.Expand(-4.0f);
    EXPECT_EQ(bounds.Size(), glm::vec3(0, 1, 3)) << "shrinks no further than zero";
}

TEST(Bounds, IntersectsWhenSharingAnyPointTouchingIncluded) {
    struct Row {
        const char* name;
        Bounds other;
        bool expected;
    };
    // The second argument is the full size, so a box centred at 2 spans 1..3 and meets the cube at
    // x = 1. With the centre one float step above 2, the lower face lies just past 1 and the boxes
    // part.
    const Row rows[] = {
        {"overlapping", Bounds(glm::vec3(1.5f, 0, 0), glm::vec3(2.0f)), true},
        {"touching a face", Bounds(glm::vec3(2, 0, 0), glm::vec3(2.0f)), true},
        {"touching a corner", Bounds(glm::vec3(2, 2, 2), glm::vec3(2.0f)), true},
        {"inside", Bounds(glm::vec3(0.2f, 0, 0), glm::vec3(0.5f)), true},
        {"a hair apart", Bounds(glm::vec3(std::nextafter(2.0f, 3.0f), 0, 0), glm::vec3(2.0f)),
         false},
        {"apart on one axis only", Bounds(glm::vec3(0, 0, 5), glm::vec3(2.0f)), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UNIT_CUBE.Intersects(row.other), row.expected);
        // Asked both ways round, since the answer must not depend on which box is the caller.
        EXPECT_EQ(row.other.Intersects(UNIT_CUBE), row.expected);
    }
}

TEST(Bounds, ClosestPointAndDistance) {
    struct Row {
        const char* name;
        glm::vec3 point;
        bool contained;
        glm::vec3 closest;
        float sqrDistance;
    };
    // The closest point clamps each coordinate to -1..1. For (0, -4, 5) that leaves gaps of 3 and
    // 4, so the squared distance is 9 + 16 = 25. One float step outside a face, Contains already
    // says no although the distance is still within tolerance of 0.
    const Row rows[] = {
        {"inside", {0.5f, -0.5f, 0.2f}, true, {0.5f, -0.5f, 0.2f}, 0.0f},
        {"on a face", {1, 0, 0}, true, {1, 0, 0}, 0.0f},
        {"just outside a face", {std::nextafter(1.0f, 2.0f), 0, 0}, false, {1, 0, 0}, 0.0f},
        {"beside a face", {3, 0.5f, 0}, false, {1, 0.5f, 0}, 4.0f},
        {"beyond a corner", {3, 3, -3}, false, {1, 1, -1}, 12.0f},
        {"beyond an edge", {0, -4, 5}, false, {0, -1, 1}, 25.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UNIT_CUBE.Contains(row.point), row.contained);
        EXPECT_VEC_NEAR(UNIT_CUBE.ClosestPoint(row.point), row.closest, 0.0f);
        EXPECT_NEAR(UNIT_CUBE.SqrDistance(row.point), row.sqrDistance, 1e-6f);
    }
}

TEST(Bounds, RayEntersAtTheNearFace) {
    struct Row {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        std::optional<float> expected;
    };
    // Distances are measured along the unit direction, so a direction of length 10 still gives 4.
    // An origin inside gives 0. The grazing ray starts level with y = 1 and does not move in y,
    // where dividing the gap by the direction would be 0 / 0. The ray that passes by has already
    // climbed to y = 4 when it reaches x = -1.
    const Row rows[] = {
        {"head on", {-5, 0, 0}, {1, 0, 0}, 4.0f},
        {"long direction still in world units", {-5, 0, 0}, {10, 0, 0}, 4.0f},
        {"from the far side", {0, 0, 6}, {0, 0, -1}, 5.0f},
        {"diagonal onto a corner", {3, 3, 3}, {-1, -1, -1}, std::sqrt(12.0f)},
        {"origin inside", {0.5f, 0, 0}, {1, 0, 0}, 0.0f},
        {"parallel inside the slab", {-5, 0.5f, 0.5f}, {1, 0, 0}, 4.0f},
        {"grazing a face", {-5, 1, 0}, {1, 0, 0}, 4.0f},
        {"parallel outside the slab", {-5, 1.5f, 0}, {1, 0, 0}, std::nullopt},
        {"passes by", {-5, 0, 0}, {1, 1, 0}, std::nullopt},
        {"box behind", {5, 0, 0}, {1, 0, 0}, std::nullopt},
        {"no direction, inside", {0, 0, 0}, {0, 0, 0}, 0.0f},
        {"no direction, outside", {5, 0, 0}, {0, 0, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<float> hit = UNIT_CUBE.IntersectRay(Ray(row.origin, row.direction));
        // ASSERT leaves the test on a mismatch, so below a hit means that the expected value can
        // be read too.
        ASSERT_EQ(hit.has_value(), row.expected.has_value());
        if (hit) {
            EXPECT_NEAR(*hit, *row.expected, 1e-5f);
        }
    }
}

TEST(Ray, DirectionIsUnitLength) {
    const Ray ray(glm::vec3(1, 2, 3), glm::vec3(0, 0, 4));
    EXPECT_EQ(ray.Direction(), glm::vec3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(2.5f), glm::vec3(1, 2, 5.5f));
    EXPECT_EQ(ray.GetPoint(-1.0f), glm::vec3(1, 2, 2));
    // A zero direction stays zero instead of turning into NaN; the box rows without a direction
    // depend on this.
    EXPECT_EQ(Ray(glm::vec3(1.0f), glm::vec3(0.0f)).Direction(), glm::vec3(0.0f));
}

TEST(Plane, SignedDistanceAndClosestPoint) {
    // The floor at height 2, facing up; the normal's length does not matter.
    const Plane floor(glm::vec3(0, 3, 0), glm::vec3(7, 2, -1));
    // With a unit normal, the signed distance of a point is dot(normal, point) + Distance(). The
    // plane passes through height 2, so Distance() is -2, and a point at height 7 gives 7 - 2 = 5.
    // Points below come out negative.
    EXPECT_EQ(floor.Normal(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(floor.Distance(), -2.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(glm::vec3(5, 7, 5)), 5.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(glm::vec3(0, -1, 0)), -3.0f);
    EXPECT_EQ(floor.ClosestPointOnPlane(glm::vec3(4, 9, -6)), glm::vec3(4, 2, -6));
}

// The plane is x + y = 0, and it can be hit from either side. A ray that starts on it and crosses
// it hits at 0, but one that runs within it has no single meeting point and gives nothing.
TEST(Plane, RaycastFindsTheMeetingPointAhead) {
    const Plane slope(glm::vec3(1, 1, 0), glm::vec3(0, 0, 0));
    struct Row {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        std::optional<float> expected;
    };
    const Row rows[] = {
        {"from the front", {1, 1, 0}, {-1, -1, 0}, std::sqrt(2.0f)},
        {"from behind", {-2, 0, 0}, {1, 0, 0}, 2.0f},
        {"on the plane", {1, -1, 0}, {1, 0, 0}, 0.0f},
        {"parallel", {1, 1, 0}, {1, -1, 0}, std::nullopt},
        {"within the plane", {1, -1, 0}, {0, 0, 1}, std::nullopt},
        {"plane behind", {1, 1, 0}, {1, 0, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<float> hit = slope.Raycast(Ray(row.origin, row.direction));
        ASSERT_EQ(hit.has_value(), row.expected.has_value());
        if (hit) {
            EXPECT_NEAR(*hit, *row.expected, 1e-5f);
        }
    }
    // A plane without a normal faces nowhere, so no ray can hit it.
    EXPECT_FALSE(Plane(glm::vec3(0.0f), glm::vec3(0.0f)).Raycast(Ray({0, 1, 0}, {0, -1, 0})));
}

// Leaving out the upper edges means that a point on the border of two adjoining rectangles belongs
// to just one of them.
TEST(Rect, ContainsLowerEdgesButNotUpperOnes) {
    struct Row {
        const char* name;
        Rect rect;
        glm::vec2 point;
        bool expected;
    };
    // Position first, then size: this covers x 10..40 and y 20..60. Rect(40, 60, -30, -40) spans
    // the same area from the opposite corner.
    const Rect box(10, 20, 30, 40);
    const Row rows[] = {
        {"inside", box, {15, 25}, true},
        {"lower corner", box, {10, 20}, true},
        {"upper x edge", box, {40, 30}, false},
        {"upper y edge", box, {15, 60}, false},
        {"outside", box, {5, 25}, false},
        {"negative size spans back", Rect(40, 60, -30, -40), {15, 25}, true},
        {"empty", Rect(10, 20, 0, 40), {10, 25}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.rect.Contains(row.point), row.expected);
    }
    EXPECT_EQ(Rect::FromMinMax({40, 60}, {10, 20}), box);
    EXPECT_EQ(box.Center(), glm::vec2(25, 40));
}

// Unlike Bounds, rectangles that merely touch do not overlap, and neither does one of zero width.
// The negative size covers 8..12 on both axes and so shares 8..10 with the box.
TEST(Rect, OverlapsOnlyWhenSharingArea) {
    struct Row {
        const char* name;
        Rect other;
        bool expected;
    };
    const Rect box(0, 0, 10, 10);
    const Row rows[] = {
        {"overlapping", Rect(5, 5, 10, 10), true},
        {"inside", Rect(2, 2, 1, 1), true},
        {"around", Rect(-5, -5, 20, 20), true},
        {"touching an edge", Rect(10, 0, 5, 10), false},
        {"apart", Rect(20, 20, 5, 5), false},
        {"negative size overlapping", Rect(12, 12, -4, -4), true},
        {"empty inside", Rect(5, 5, 0, 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(box.Overlaps(row.other), row.expected);
        EXPECT_EQ(row.other.Overlaps(box), row.expected);
    }
}

}  // namespace
}  // namespace engine
