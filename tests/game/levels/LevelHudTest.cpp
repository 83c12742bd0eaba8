// Level 1's HUD as the level template brings it, over the game's content: the arrow's bubble, the
// treasure stars and the reward panel, against the level's one treasure, as a short story of
// frames.

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Transform.h"
#include "game/hud/ArrowUIManager.h"
#include "game/hud/BuddyUIManager.h"
#include "game/levels/Treasures.h"
#include "game/player/PlayerController.h"
#include "game/users/UserData.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

class LevelHud : public LevelContentFixture {
protected:
    static engine::GameObject& Part(const char* name) {
        return *engine::FindByName(name, engine::IncludeInactive::Yes);
    }
};

// Forty seconds in, the bubble comes up above the robot with the arrow turned to the treasure;
// the treasure found, the bubble goes, the first star lights and the reward panel opens at once
// (the level has no buddy to project it) with the robot still driveable; its close button shuts
// it.
TEST_F(LevelHud, TheArrowTheStarsAndTheRewardPanelFollowTheLevelsTreasure) {
    Users::UserData::CreateCurrentUser();
    OpenScene("level1");
    auto* arrow = engine::FindObjectOfType<ArrowUIManager>();
    auto* panel = engine::FindObjectOfType<BuddyUIManager>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(TreasureItem::Instances().size(), 1U);
    TreasureItem& treasure = *TreasureItem::Instances().front();
    const PlayerController& robot = *PlayerController::CurrentPlayer();
    Step();
    EXPECT_FALSE(arrow->ArrowUIFrame->ActiveSelf());
    EXPECT_FALSE(Part("Star0").ActiveSelf());
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 0.0F);

    StepSeconds(40.5);
    ASSERT_TRUE(arrow->ArrowUIFrame->ActiveInHierarchy());
    ASSERT_TRUE(arrow->ArrowPivot->ActiveInHierarchy());
    const glm::vec3 bubble = arrow->ArrowPivot->GetTransform().Position();
    EXPECT_NEAR(bubble.x, robot.GetTransform().Position().x, 0.5F) << "above the robot";
    EXPECT_GT(bubble.y, robot.GetTransform().Position().y + 1.0F);
    const glm::vec3 way = treasure.GetTransform().Position() - bubble;
    const glm::vec3 pointing = arrow->ArrowPivot->GetTransform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(std::atan2(pointing.y, pointing.x), std::atan2(way.y, way.x), 0.02F);

    treasure.Collect();
    Step();
    EXPECT_FALSE(arrow->ArrowUIFrame->ActiveSelf());
    EXPECT_TRUE(Part("Star0").ActiveSelf());
    EXPECT_FALSE(Part("Star1").ActiveSelf());
    // The buddy trailing the robot projects the panel: it grows in its place on the screen
    // while the controls rest.
    const glm::vec3 panelPlace = panel->GetTransform().LocalPosition();
    StepSeconds(0.6);
    EXPECT_EQ(panel->GetTransform().LocalPosition(), panelPlace) << "its buttons on the screen";
    EXPECT_TRUE(panel->BuddyUI->ActiveInHierarchy());
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 1.0F);
    EXPECT_FALSE(robot.InputDevice->InputEnabled);
    panel->ClickedOutsideUI();
    StepSeconds(0.6);
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 1.0F) << "a reward panel waits for its button";
    panel->ClickedCloseButton();
    StepSeconds(0.6);
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 0.0F);
    EXPECT_TRUE(robot.InputDevice->InputEnabled);
    EXPECT_EQ(WarningCount(), 0U) << ::testing::PrintToString(
        LogSink().Messages(engine::LogLevel::Warning));
}

}  // namespace
}  // namespace Pim::Levels::testing
