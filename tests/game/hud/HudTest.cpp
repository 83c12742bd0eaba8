// The HUD over scenes built in code: the arrow's bubble and its timer, the arrow turned to the
// nearest treasure, smileys, the treasure icons lit as treasures are owned, and the progress bar
// in its four directions and moved by its timer.

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/hud/ArrowUIManager.h"
#include "game/hud/BuddyUIManager.h"
#include "game/hud/HudTypes.h"
#include "game/hud/LevelMap.h"
#include "game/hud/ProgressPanel.h"
#include "game/hud/StaticUIManager.h"
#include "game/input/PlayerInput.h"
#include "game/levels/LevelsTypes.h"
#include "game/levels/Treasures.h"
#include "game/player/LaggedFollow.h"
#include "game/player/PlayerController.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"

namespace Pim {
namespace {

class HudTest : public engine::testing::EngineFixture {
protected:
    HudTest() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        engine::ui::RegisterUiTypes(types);
        Levels::RegisterLevelsTypes(types);
        Hud::RegisterHudTypes(types);
        Users::UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        child = &Users::UserData::CreateCurrentUser();
        child->UnlockedRobotParts = {"a", "b", "c"};
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Users::UserData::SetBackend(nullptr);
    }

    // A treasure giving `part` at (x, y), its part an inactive child named after it.
    TreasureItem& AddTreasure(const std::string& part, float x, float y) {
        engine::GameObject& object = engine::GameObject::Create("Treasure " + part);
        object.GetTransform().SetPosition({x, y, 0.0F});
        engine::GameObject& item = engine::GameObject::Create(part, object.GetTransform());
        item.SetActive(false);
        auto& treasure = object.AddComponent<TreasureItem>();
        treasure.ItemToUnlock = engine::Ref<engine::GameObject>(item);
        return treasure;
    }
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, parent.GetTransform());
    }
    // The bubble (shown at first, as the level's HUD starts) with its arrow and two smileys.
    ArrowUIManager& AddArrow() {
        // Wired while inactive, so that it wakes as a scene's copy does, its fields set.
        engine::GameObject& root = engine::GameObject::Create("Arrow");
        root.SetActive(false);
        engine::GameObject& frame = Child(root, "Frame");
        engine::GameObject& pivot = Child(frame, "Pivot");
        auto& arrow = root.AddComponent<ArrowUIManager>();
        arrow.ArrowUIFrame = engine::Ref<engine::GameObject>(frame);
        arrow.ArrowPivot = engine::Ref<engine::GameObject>(pivot);
        for (const char* name : {"Smile", "Grin"}) {
            engine::GameObject& smiley = Child(frame, name);
            smiley.SetActive(false);
            arrow.Smileys.emplace_back(smiley);
        }
        root.SetActive(true);
        return arrow;
    }
    // What the bubble shows: "hidden", "arrow" or the name of the smiley.
    static std::string Bubble(const ArrowUIManager& arrow) {
        if (!arrow.ArrowUIFrame->ActiveSelf()) {
            return "hidden";
        }
        if (arrow.ArrowPivot->ActiveSelf()) {
            return "arrow";
        }
        for (const auto& smiley : arrow.Smileys) {
            if (smiley->ActiveSelf()) {
                return smiley->Name();
            }
        }
        return "empty";
    }
    // The arrow's heading in degrees about z, counterclockwise from +x.
    static float Heading(const ArrowUIManager& arrow) {
        const glm::vec3 pointing = arrow.ArrowPivot->GetTransform().Rotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(pointing.y, pointing.x));
    }

    Users::User* child = nullptr;
};

// The bubble starts hidden; 40 s after that hide the arrow shows by itself, pointing at the nearer
// treasure, and turns as the nearest one changes; collecting hides it.
TEST_F(HudTest, TheArrowShowsFortySecondsAfterTheLastHideAndPointsToTheNearestTreasure) {
    TreasureItem& right = AddTreasure("right", 10.0F, 0.0F);
    AddTreasure("up", 0.0F, 12.0F);
    ArrowUIManager& arrow = AddArrow();
    Step();
    EXPECT_EQ(Bubble(arrow), "hidden");
    EXPECT_NEAR(arrow.LastHideTime(), 0.0F, 0.05F);

    StepSeconds(39.9);
    EXPECT_EQ(Bubble(arrow), "hidden");
    StepSeconds(0.2);
    EXPECT_EQ(Bubble(arrow), "arrow");
    Step();
    EXPECT_NEAR(Heading(arrow), 0.0F, 0.5F) << "the right treasure is nearer";

    right.GetTransform().SetPosition({20.0F, 0.0F, 0.0F});
    Step();
    EXPECT_NEAR(Heading(arrow), 90.0F, 0.5F) << "now the one above is nearer";

    right.Collect();
    EXPECT_EQ(Bubble(arrow), "hidden");
    const float hidden = arrow.LastHideTime();
    StepSeconds(20.0);
    EXPECT_EQ(Bubble(arrow), "hidden");
    EXPECT_EQ(arrow.LastHideTime(), hidden);
}

TEST_F(HudTest, TwoTreasuresAtTheSameDistanceTheFirstListedWins) {
    AddTreasure("left", -5.0F, 0.0F);
    AddTreasure("right", 5.0F, 0.0F);
    ArrowUIManager& arrow = AddArrow();
    Step();
    arrow.ShowArrowUI();
    Step();
    EXPECT_NEAR(std::abs(Heading(arrow)), 180.0F, 0.5F);
}

TEST_F(HudTest, WithoutTreasuresTheArrowNeverShowsByItself) {
    ArrowUIManager& arrow = AddArrow();
    StepSeconds(100.0);
    EXPECT_EQ(Bubble(arrow), "hidden");
}

// A smiley stays three seconds; then the arrow comes back when the last hide is more than 40 s
// ago, else the bubble hides again.
TEST_F(HudTest, ASmileyIsFollowedByTheArrowOnlyLongAfterTheLastHide) {
    AddTreasure("far", 30.0F, 0.0F);
    ArrowUIManager& arrow = AddArrow();
    Step();
    StepSeconds(10.0);
    arrow.ShowRandomSmiley();
    const std::string first = Bubble(arrow);
    EXPECT_TRUE(first == "Smile" || first == "Grin") << first;
    StepSeconds(2.9);
    EXPECT_EQ(Bubble(arrow), first);
    StepSeconds(0.2);
    EXPECT_EQ(Bubble(arrow), "hidden") << "shown 10 s after the hide";

    StepSeconds(41.0);
    EXPECT_EQ(Bubble(arrow), "arrow") << "shown by itself 40 s after that hide";
    StepSeconds(9.0);
    arrow.ShowRandomSmiley();
    EXPECT_NE(Bubble(arrow), "arrow");
    StepSeconds(3.1);
    EXPECT_EQ(Bubble(arrow), "arrow") << "the smiley came 50 s after the last hide";
}

// Icons light one per treasure owned: the ones owned before the level started at once, then each
// one as it is collected.
TEST_F(HudTest, TreasureIconsLightOnePerTreasureOwned) {
    child->UnlockedRobotParts.push_back("first");
    AddTreasure("first", 1.0F, 0.0F);
    TreasureItem& second = AddTreasure("second", 2.0F, 0.0F);
    // As a level's treasure does, it switches itself off as it is collected, before the icons
    // hear of it.
    const engine::Connection goes =
        second.OnCollected.Subscribe([&second] { second.GetGameObject().SetActive(false); });
    TreasureItem& third = AddTreasure("third", 3.0F, 0.0F);
    engine::GameObject& root = engine::GameObject::Create("Icons");
    auto& icons = root.AddComponent<StaticUIManager>();
    for (const char* name : {"Icon0", "Icon1", "Icon2"}) {
        icons.Treasure.emplace_back(Child(root, name));
    }
    const auto lit = [&icons] {
        std::string shown;
        for (const auto& icon : icons.Treasure) {
            shown += icon->ActiveSelf() ? '*' : '.';
        }
        return shown;
    };
    Step();
    EXPECT_EQ(lit(), "*..") << "two of three left";
    third.Collect();
    EXPECT_EQ(lit(), "**.") << "one of three left";
    second.Collect();
    EXPECT_EQ(lit(), "***");
}

class ProgressPanelTest : public HudTest {
protected:
    ProgressPanel& AddBar(ProgressPanel::Type type) {
        engine::GameObject& root = engine::GameObject::Create("Bar");
        auto& container = root.AddComponent<engine::ui::RectTransform>();
        container.SizeDelta = {200.0F, 40.0F};
        engine::GameObject& fill = Child(root, "Fill");
        auto& content = fill.AddComponent<engine::ui::RectTransform>();
        auto& bar = root.AddComponent<ProgressPanel>();
        bar.Container = engine::Ref<engine::ui::RectTransform>(container);
        bar.Content = engine::Ref<engine::ui::RectTransform>(content);
        bar.ProgressType = type;
        return bar;
    }
};

TEST_F(ProgressPanelTest, TheBarGrowsFromItsSideAndIsClampedToFull) {
    using Type = ProgressPanel::Type;
    struct Row {
        const char* name;
        Type type;
        float progress;
        float stored;
        glm::vec2 size;
        glm::vec2 pivot;
    } rows[] = {
        {"left to right, a quarter", Type::LeftToRight, 0.25F, 0.25F, {50, 40}, {0, 0.5F}},
        {"right to left, half", Type::RightToLeft, 0.5F, 0.5F, {100, 40}, {1, 0.5F}},
        {"bottom to top past full", Type::BottomToTop, 1.5F, 1.0F, {200, 40}, {0.5F, 0}},
        {"top to bottom below empty", Type::TopToBottom, -0.5F, 0.0F, {200, 0}, {0.5F, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgressPanel& bar = AddBar(row.type);
        bar.Progress = row.progress;
        Step();
        EXPECT_EQ(bar.Progress, row.stored);
        const engine::ui::RectTransform& fill = *bar.Content.Get();
        EXPECT_EQ(fill.Size(), row.size);
        EXPECT_EQ(fill.Pivot, row.pivot);
        EXPECT_EQ(fill.AnchoredPosition, glm::vec2(0.0F));
    }
}

TEST_F(ProgressPanelTest, TheTimerMovesTheBarAFrameAtATimeAndEndsOnTheTarget) {
    ProgressPanel& bar = AddBar(ProgressPanel::Type::LeftToRight);
    bool finished = false;
    bar.StartRoutine(bar.TimerCoroutine(1.0F, 1.0F, [&finished] { finished = true; }));
    StepSeconds(0.5);
    EXPECT_NEAR(bar.Progress, 0.5F, 0.02F);
    EXPECT_NEAR(bar.Content->Size().x, 100.0F, 4.0F);
    EXPECT_FALSE(finished);
    StepSeconds(0.6);
    EXPECT_EQ(bar.Progress, 1.0F);
    EXPECT_TRUE(finished);
}

// A device whose vector is always zero: what matters here is whether input is on.
class StillStick final : public Inputs::PlayerInput {
public:
    glm::vec2 GetRaw() override { return {0.0F, 0.0F}; }
};

// The player with its device, the buddy that trails it (unless the level has none) and the panel.
class BuddyPanelTest : public HudTest {
protected:
    void Build(bool withBuddy) {
        engine::GameObject& robot = engine::GameObject::Create("Robot");
        robot.SetActive(false);
        stick = &robot.AddComponent<StillStick>();
        robot.AddComponent<PlayerController>().InputDevice =
            engine::Ref<Inputs::PlayerInput>(*stick);
        robot.SetActive(true);
        if (withBuddy) {
            engine::GameObject::Create("Buddy").AddComponent<LaggedFollow>();
        }
        engine::GameObject& root = engine::GameObject::Create("Projection");
        root.SetActive(false);
        panel = &root.AddComponent<BuddyUIManager>();
        engine::GameObject& content = Child(root, "Content");
        content.SetActive(false);
        panel->BuddyUI = engine::Ref<engine::GameObject>(content);
        panel->Duration = 0.5F;
        closed = panel->RewardPanelClosed.Subscribe([this] { ++rewardsClosed; });
        root.SetActive(true);
    }
    float Scale() const { return panel->GetTransform().LocalScale().x; }

    StillStick* stick = nullptr;
    BuddyUIManager* panel = nullptr;
    int rewardsClosed = 0;
    engine::Connection closed;
};

// The last treasure found: the panel grows for half a second while the child's controls are off;
// a click outside does not close it; the close button shrinks it, starts the reward animation and
// gives the controls back.
TEST_F(BuddyPanelTest, TheRewardPanelHoldsTheControlsUntilItsCloseButton) {
    Build(true);
    Step();
    EXPECT_EQ(Scale(), 0.0F);
    TreasureItem::OnReward().Invoke();
    EXPECT_FALSE(stick->InputEnabled);
    EXPECT_TRUE(panel->BuddyUI->ActiveSelf());
    StepSeconds(0.25);
    EXPECT_TRUE(panel->IsAnimating());
    EXPECT_NEAR(Scale(), 0.5F, 0.05F) << "half grown";
    StepSeconds(0.3);
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(panel->Progress(), 1.0F);
    EXPECT_EQ(Scale(), 1.0F);

    panel->ShowBuddyUI();
    EXPECT_FALSE(panel->IsAnimating()) << "already shown";
    panel->ClickedOutsideUI();
    StepSeconds(0.6);
    EXPECT_EQ(Scale(), 1.0F) << "a reward panel stays until it is closed";
    EXPECT_EQ(rewardsClosed, 0);

    panel->ClickedCloseButton();
    EXPECT_EQ(rewardsClosed, 1);
    EXPECT_TRUE(stick->InputEnabled);
    StepSeconds(0.6);
    EXPECT_EQ(panel->Progress(), 0.0F);
    EXPECT_EQ(Scale(), 0.0F);
    panel->HideBuddyUI(false);
    EXPECT_FALSE(panel->IsAnimating()) << "already hidden";
    EXPECT_EQ(rewardsClosed, 1);
}

// Opened by a buddy area, the panel closes with a click outside it.
TEST_F(BuddyPanelTest, AnOpenedPanelClosesWithAClickOutside) {
    Build(true);
    Step();
    panel->ShowBuddyUI();
    StepSeconds(0.6);
    ASSERT_EQ(Scale(), 1.0F);
    panel->ClickedOutsideUI();
    StepSeconds(0.6);
    EXPECT_EQ(Scale(), 0.0F);
    EXPECT_EQ(rewardsClosed, 0);
}

// With no buddy to project it the reward panel shows at once and the controls stay on, so the
// child is never left stuck.
TEST_F(BuddyPanelTest, WithoutABuddyTheRewardPanelShowsAtOnceAndKeepsTheControls) {
    Build(false);
    Step();
    TreasureItem::OnReward().Invoke();
    EXPECT_EQ(Scale(), 1.0F);
    EXPECT_TRUE(stick->InputEnabled);
    panel->ClickedCloseButton();
    EXPECT_EQ(Scale(), 0.0F);
    EXPECT_EQ(rewardsClosed, 1);
    EXPECT_TRUE(stick->InputEnabled);
}

// The map in its corner: small, the picture slides under the marker in the middle; large, the
// whole picture with the marker where the robot is on it.
TEST_F(BuddyPanelTest, TheMapFollowsTheRobotSmallAndShowsItWhereItIsLarge) {
    Build(true);
    engine::GameObject& eye = engine::GameObject::Create("MapCamera");
    eye.GetTransform().SetPosition({0.0F, 0.0F, -10.0F});
    auto& camera = eye.AddComponent<engine::render::Camera>();
    engine::GameObject& root = engine::GameObject::Create("Map");
    auto& container = root.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& picture = Child(root, "Picture");
    picture.AddComponent<engine::ui::RectTransform>();
    auto& display = picture.AddComponent<engine::ui::Image>();
    display.UvRect = {0.0F, 0.0F, 0.4F, 0.4F};
    auto& marker = Child(root, "Marker").AddComponent<engine::ui::RectTransform>();
    auto& map = root.AddComponent<LevelMap>();
    map.MapCamera = engine::Ref<engine::render::Camera>(camera);
    map.MapContainer = engine::Ref<engine::ui::RectTransform>(container);
    map.Display = engine::Ref<engine::ui::Image>(display);
    map.PlayerIndicator = engine::Ref<engine::ui::RectTransform>(marker);
    engine::Transform& robot = PlayerController::CurrentPlayer()->GetTransform();
    robot.SetPosition({2.0F, 1.0F, 0.0F});
    const glm::vec2 v(camera.WorldToViewportPoint(robot.Position()));
    ASSERT_GT(v.x, 0.5F);
    ASSERT_GT(v.y, 0.5F);

    Step();
    EXPECT_EQ(container.SizeDelta, glm::vec2(100.0F, 100.0F));
    EXPECT_NEAR(display.UvRect.x, v.x - 0.2F, 1e-5F);
    EXPECT_NEAR(display.UvRect.y, v.y - 0.2F, 1e-5F);
    EXPECT_EQ(display.UvRect.z, 0.4F) << "the window keeps its size";
    EXPECT_EQ(marker.AnchorMin, glm::vec2(0.5F));

    map.ToggleState();
    Step();
    EXPECT_EQ(container.SizeDelta, glm::vec2(300.0F, 300.0F));
    EXPECT_EQ(display.UvRect, glm::vec4(0.0F, 0.0F, 1.0F, 1.0F));
    EXPECT_NEAR(marker.AnchorMin.x, v.x, 1e-5F);
    EXPECT_NEAR(marker.AnchorMax.y, v.y, 1e-5F);
}

}  // namespace
}  // namespace Pim
