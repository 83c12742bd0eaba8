/*
 * Checks the conversion of screen points into a rectangle's local units, with the rectangle moved,
 * scaled and turned. Where there is no answer the result is NaN, which has to be tested with isnan
 * because NaN never equals itself.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "game/framework/RectExtensions.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

namespace Rects = Utils::RectExtensions;

class RectExtensions : public FrameworkFixture {
protected:
    engine::Transform& rect = engine::GameObject::Create("Panel").GetTransform();
};

TEST_F(RectExtensions, ScreenPointsLandInTheRectanglesOwnUnits) {
    rect.SetPosition({100.0F, 50.0F, 0.0F});
    rect.SetLocalScale({2.0F, 2.0F, 1.0F});
    // The offset from the position is (10, 20); divided by the scale of 2 it gives (5, 10).
    const glm::vec2 local = Rects::GetLocalPoint(rect, {110.0F, 70.0F});
    EXPECT_NEAR(local.x, 5.0F, 1e-4F);
    EXPECT_NEAR(local.y, 10.0F, 1e-4F);

    rect.SetRotation(engine::math::AngleAxis(90.0F, {0.0F, 0.0F, 1.0F}));
    // The offset (0, 10) turned back by 90 degrees is (10, 0), and halved by the scale (5, 0).
    const glm::vec2 turned = Rects::GetLocalPoint(rect, {100.0F, 60.0F});
    EXPECT_NEAR(turned.x, 5.0F, 1e-4F);
    EXPECT_NEAR(turned.y, 0.0F, 1e-4F);
}

TEST_F(RectExtensions, NoPointForAnEdgeOnRectangleOrAMissingPointer) {
    rect.SetRotation(engine::math::AngleAxis(90.0F, {0.0F, 1.0F, 0.0F}));
    EXPECT_TRUE(std::isnan(Rects::GetLocalPoint(rect, {1.0F, 1.0F}).x));

    // Facing the screen again, the rectangle can give a point, so the NaN below comes from the
    // missing pointer alone.
    rect.SetRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    const float none = std::numeric_limits<float>::quiet_NaN();
    const glm::vec2 point = Rects::GetInputPoint(rect, {none, none});
    EXPECT_TRUE(std::isnan(point.x) && std::isnan(point.y));
}

}  // namespace
}  // namespace Pim::Testing
