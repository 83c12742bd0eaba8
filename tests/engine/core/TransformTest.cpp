// Transform math against values worked out by hand: nested poses, re-parenting that keeps the
// world or the local pose, conversions, axes and Euler angles.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::testing {
namespace {

// Absolute and per component, for lengths and degrees alike.
constexpr float TOLERANCE = 1e-4F;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    // Angles are compared as plain numbers, so 0 and 360 would not match; expected Euler angles
    // must be written in the range the getters return. A NaN component fails too, since its
    // comparison is false.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(TOLERANCE)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0F, 0.0F, 1.0F));
}

// A parent at (1, 2, 3), turned 90 degrees about Z, scaled 2: its local +x points along world +y
// and is twice as long.
class TransformTest : public EngineFixture {
protected:
    // Each test gets a fresh parent, itself a root, so its local values set here are also its
    // world pose.
    TransformTest() : parent(GameObject::Create("parent").GetTransform()) {
        parent.SetLocalPosition({1.0F, 2.0F, 3.0F});
        parent.SetLocalRotation(AboutZ(90.0F));
        parent.SetLocalScale(glm::vec3(2.0F));
    }

    Transform& parent;
};

TEST_F(TransformTest, ChildPoseComposesWithItsParent) {
    Transform& child = GameObject::Create("child", parent).GetTransform();
    EXPECT_TRUE(Near(child.Position(), {1.0F, 2.0F, 3.0F}));  // identity local pose
    child.SetLocalPosition({1.0F, 0.0F, 0.0F});
    child.SetLocalRotation(AboutZ(90.0F));
    child.SetLocalScale({1.0F, 3.0F, 1.0F});

    // The parent scales (1, 0, 0) to (2, 0, 0), turns it to (0, 2, 0) and adds (1, 2, 3). The two
    // turns about Z add up to 180 degrees, and the scales multiply per axis: 2 * (1, 3, 1).
    EXPECT_TRUE(Near(child.Position(), {1.0F, 4.0F, 3.0F}));
    EXPECT_TRUE(Near(child.EulerAngles(), {0.0F, 0.0F, 180.0F}));
    EXPECT_TRUE(Near(child.LossyScale(), {2.0F, 6.0F, 2.0F}));
    EXPECT_TRUE(Near(child.Right(), {-1.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(Near(child.Up(), {0.0F, -1.0F, 0.0F}));
    EXPECT_TRUE(Near(child.Forward(), {0.0F, 0.0F, 1.0F}));
}

TEST_F(TransformTest, ConversionsApplyWhatTheirNamesSay) {
    const glm::vec3 x(1.0F, 0.0F, 0.0F);
    // A point is scaled, turned and moved; a vector is scaled and turned; a direction is only
    // turned and so keeps its length of 1. The inverse calls below must each bring the result back
    // to x.
    EXPECT_TRUE(Near(parent.TransformPoint(x), {1.0F, 4.0F, 3.0F}));
    EXPECT_TRUE(Near(parent.TransformVector(x), {0.0F, 2.0F, 0.0F}));
    EXPECT_TRUE(Near(parent.TransformDirection(x), {0.0F, 1.0F, 0.0F}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint({1.0F, 4.0F, 3.0F}), x));
    EXPECT_TRUE(Near(parent.InverseTransformVector({0.0F, 2.0F, 0.0F}), x));
    EXPECT_TRUE(Near(parent.InverseTransformDirection({0.0F, 1.0F, 0.0F}), x));

    const glm::mat4 roundTrip = parent.LocalToWorldMatrix() * parent.WorldToLocalMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // glm indexes a matrix by column first; the product must be the identity.
            EXPECT_NEAR(roundTrip[column][row], column == row ? 1.0F : 0.0F, TOLERANCE);
        }
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& keptWorld = GameObject::Create("keptWorld").GetTransform();
    keptWorld.SetPosition({5.0F, 0.0F, 0.0F});
    keptWorld.SetParent(&parent, ParentMode::KeepWorld);
    EXPECT_EQ(keptWorld.Parent(), &parent);
    EXPECT_TRUE(Near(keptWorld.Position(), {5.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(Near(keptWorld.EulerAngles(), {0.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(Near(keptWorld.LossyScale(), glm::vec3(1.0F)));
    // Relative to the parent the point is (4, -2, -3). Undoing the 90 degree turn gives (-2, -4,
    // -3), and halving for the scale of 2 gives (-1, -2, -1.5). The local turn of -90 reads as
    // 270, and a local scale of 0.5 cancels the parent's 2.
    EXPECT_TRUE(Near(keptWorld.LocalPosition(), {-1.0F, -2.0F, -1.5F}));
    EXPECT_TRUE(Near(keptWorld.LocalEulerAngles(), {0.0F, 0.0F, 270.0F}));
    EXPECT_TRUE(Near(keptWorld.LocalScale(), glm::vec3(0.5F)));

    Transform& keptLocal = GameObject::Create("keptLocal").GetTransform();
    keptLocal.SetLocalPosition({5.0F, 0.0F, 0.0F});
    keptLocal.SetParent(&parent, ParentMode::KeepLocal);
    EXPECT_TRUE(Near(keptLocal.LocalPosition(), {5.0F, 0.0F, 0.0F}));
    // The untouched local 5 is now doubled and turned onto +y: 2 + 10 = 12.
    EXPECT_TRUE(Near(keptLocal.Position(), {1.0F, 12.0F, 3.0F}));

    // Back to a root, keeping the world pose.
    keptLocal.SetParent(nullptr);
    EXPECT_EQ(keptLocal.Parent(), nullptr);
    // Without a parent the local values are the world ones, so the position and the scale of 2
    // gained under the parent move into them.
    EXPECT_TRUE(Near(keptLocal.LocalPosition(), {1.0F, 12.0F, 3.0F}));
    EXPECT_TRUE(Near(keptLocal.LocalScale(), glm::vec3(2.0F)));
}

TEST_F(TransformTest, NestedRotationsAndScalesCompose) {
    Transform& turnedY = GameObject::Create("turnedY").GetTransform();
    // This turn takes +z to +x and +x to -z; the expected axes below follow from applying it after
    // the child's turn about X.
    turnedY.SetLocalEulerAngles({0.0F, 90.0F, 0.0F});
    turnedY.SetLocalScale({2.0F, 1.0F, 1.0F});
    Transform& turnedX = GameObject::Create("turnedX", turnedY).GetTransform();
    turnedX.SetLocalEulerAngles({90.0F, 0.0F, 0.0F});
    // Forward (0,0,1) turned 90 about X is (0,-1,0); turned 90 about Y that stays (0,-1,0).
    EXPECT_TRUE(Near(turnedX.Forward(), {0.0F, -1.0F, 0.0F}));
    // Up turns about X to (0, 0, 1), then about Y to (1, 0, 0). Right lies on the X axis, so only
    // the turn about Y moves it.
    EXPECT_TRUE(Near(turnedX.Up(), {1.0F, 0.0F, 0.0F}));
    EXPECT_TRUE(Near(turnedX.Right(), {0.0F, 0.0F, -1.0F}));
    // A local step along +x of turnedX: its own +x is world -z; turnedY stretches its own x by 2,
    // which lies along world -z after turnedY's turn, so the step is 2 long.
    EXPECT_TRUE(Near(turnedX.TransformPoint({1.0F, 0.0F, 0.0F}), {0.0F, 0.0F, -2.0F}));
    // Setting a world position under turned and stretched parents reads back the same.
    turnedX.SetPosition({3.0F, -1.0F, 2.0F});
    EXPECT_TRUE(Near(turnedX.Position(), {3.0F, -1.0F, 2.0F}));
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegreesWithinZeroTo360) {
    Transform& t = GameObject::Create("t").GetTransform();
    t.SetLocalEulerAngles({20.0F, 30.0F, 10.0F});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {20.0F, 30.0F, 10.0F}));
    // z first, then x, then y: forward turned by x=20 (down) then y=30.
    const float pitch = glm::radians(20.0F);
    // The 10 degrees about z do not appear in the expected vector: applied first, they leave (0,
    // 0, 1) where it is.
    const float yaw = glm::radians(30.0F);
    EXPECT_TRUE(Near(t.Forward(), {std::cos(pitch) * std::sin(yaw), -std::sin(pitch),
                                   std::cos(pitch) * std::cos(yaw)}));
    t.SetLocalEulerAngles({0.0F, 0.0F, -90.0F});
    // Negative angles read back with 360 added, and the 45 degree turn then gives 270 + 45 = 315.
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0.0F, 0.0F, 270.0F}));
    t.Rotate({0.0F, 0.0F, 45.0F});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0.0F, 0.0F, 315.0F}));

    Transform& child = GameObject::Create("child", parent).GetTransform();
    child.SetEulerAngles({0.0F, 0.0F, 30.0F});
    // The world angle of 30 less the parent's 90 is -60, read as 300.
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0.0F, 0.0F, 300.0F}));
}

TEST_F(TransformTest, ImpossibleParentsAreRefusedAndLogged) {
    Transform& child = GameObject::Create("child", parent).GetTransform();
    Transform& grandchild = GameObject::Create("grandchild", child).GetTransform();
    // The parent would become its own ancestor. The refusal must leave both ends of the chain as
    // they were and log a single error, not throw.
    parent.SetParent(&grandchild);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(grandchild.Parent(), &child);
    EXPECT_EQ(ErrorCount(), 1U);
    // The relation reaches through child, not just one level up.
    EXPECT_TRUE(grandchild.IsChildOf(parent));
    EXPECT_EQ(&grandchild.Root(), &parent);
}

TEST_F(TransformTest, MovingUnderAnObjectOfAnotherSceneMovesTheSubtreeThere) {
    Transform& holder = GameObject::Create("holder").GetTransform();
    // Done before the move, so that holder already belongs to the persistent scene when parent
    // arrives.
    holder.GetGameObject().MarkPersistent();
    Transform& child = GameObject::Create("child", parent).GetTransform();
    parent.SetParent(&holder);
    EXPECT_TRUE(parent.GetGameObject().IsPersistent());
    EXPECT_TRUE(child.GetGameObject().IsPersistent());
    // Both former roots are gone: holder left when it was marked, parent when it was moved. The
    // child was never a root; it follows its parent without a call of its own.
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().RootCount(), 0U);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesComponents) {
    // Counts the callbacks, so a repeated or skipped one shows up as a wrong number.
    struct Counting : Component {
        int Enables = 0;
        int Disables = 0;
        void OnEnable() override { ++Enables; }
        void OnDisable() override { ++Disables; }
    };
    Transform& inactive = GameObject::Create("inactive").GetTransform();
    inactive.GetGameObject().SetActive(false);
    // Added to an active object, the component is enabled once straight away; that is the first of
    // the two enables expected at the end.
    auto& counting = GameObject::Create("mover").AddComponent<Counting>();
    counting.GetTransform().SetParent(&inactive);
    // No frame is stepped in this test, so the callbacks must come from within SetParent itself.
    // The mover's own active flag is never changed; just its ancestor makes it inactive, and
    // leaving that ancestor enables it again.
    EXPECT_EQ(counting.Disables, 1);
    counting.GetTransform().SetParent(nullptr);
    EXPECT_EQ(counting.Enables, 2);
}

}  // namespace
}  // namespace engine::testing
