// The shipped loading screen's elevator: its animator's clips stream the shaft's floor marks past
// the cabin, upwards while the cabin goes down and downwards while it goes up, and hold them
// still until a direction is asked for. Nothing but the clips moves the shaft.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/levels/LoadingScreen.h"
#include "tests/game/levels/LevelContentFixture.h"

namespace Pim::Levels::testing {
namespace {

using ElevatorShaft = LevelContentFixture;

// How far `a` is from `b` on a loop of `period` (the shaft repeats every mark spacing).
float LoopDistance(float a, float b, float period) {
    const float d = std::fmod(std::abs(a - b), period);
    return std::min(d, period - d);
}

TEST_F(ElevatorShaft, MarksStreamThroughTheClipOfEachDirection) {
    constexpr float MARK_SPACING = 2.0F;
    constexpr float UNITS_PER_FRAME = 6.0F / 60.0F;  // 6 units a second at 60 frames a second
    struct Row {
        const char* name;
        const char* from;
        const char* to;
        bool down;
        const char* state;
        float direction;  // of the shaft's motion
    };
    const Row rows[] = {
        {"down into a level", "level2", "level1", true, "Down", 1.0F},
        {"up out of one", "level1", "level2", false, "Up", -1.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GetEngine().Scenes().LoadSceneAsync(row.from);
        Step(2);
        LoadingScreen::LoadLevel(SceneChange::ToScene(
            row.to, row.down ? ElevatorDirection::Down : ElevatorDirection::Up));
        // The frame the loading screen starts, its elevator leaves Idle for the direction.
        engine::Animator* elevator = nullptr;
        for (int frame = 0;
             frame < 5 && (elevator == nullptr || elevator->GetCurrentStateInfo(0).Name == "Idle");
             ++frame) {
            Step();
            const auto* screen = engine::FindObjectOfType<LoadingScreen>();
            elevator = screen != nullptr ? screen->Elevator.Get() : nullptr;
        }
        ASSERT_NE(elevator, nullptr);
        ASSERT_EQ(elevator->GetCurrentStateInfo(0).Name, row.state);
        engine::GameObject* shaft = engine::FindByName("Shaft");
        engine::GameObject* mark = engine::FindByName("Mark3");
        ASSERT_NE(shaft, nullptr);
        ASSERT_NE(mark, nullptr);
        const float start = shaft->GetTransform().LocalPosition().y;
        // A second of frames: each moves the shaft a step in its direction, wrapping by one mark
        // spacing so the marks never leave their band; the marks themselves stay in place.
        std::vector<float> heights;
        for (int frame = 1; frame <= 60; ++frame) {
            Step();
            const float y = shaft->GetTransform().LocalPosition().y;
            heights.push_back(y);
            EXPECT_GE(y, -1e-4F) << "frame " << frame;
            EXPECT_LE(y, MARK_SPACING + 1e-4F) << "frame " << frame;
            EXPECT_LT(
                LoopDistance(y, start + row.direction * UNITS_PER_FRAME * frame, MARK_SPACING),
                1e-3F)
                << "frame " << frame << " at " << y;
            EXPECT_FLOAT_EQ(mark->GetTransform().LocalPosition().y, 0.0F);
        }
        // Three mark spacings a second: the shaft jumped back each time it had moved one.
        int wraps = 0;
        for (std::size_t i = 1; i < heights.size(); ++i) {
            wraps += std::abs(heights[i] - heights[i - 1]) > MARK_SPACING / 2.0F ? 1 : 0;
        }
        EXPECT_GE(wraps, 2);
        EXPECT_LE(wraps, 3);
        StepSeconds(4.0);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{row.to});
    }
    EXPECT_EQ(ErrorCount(), 0U);
    EXPECT_EQ(WarningCount(), 0U);
}

// The shipped controller on a bare elevator: Idle holds the shaft, and each change of speed's
// sign turns it round at once.
TEST_F(ElevatorShaft, HoldsStillUntilADirectionIsAskedAndTurnsAtOnce) {
    engine::GameObject& lift = engine::GameObject::Create("Elevator");
    engine::GameObject& shaft = engine::GameObject::Create("Shaft", lift.GetTransform());
    auto& animator = lift.AddComponent<engine::Animator>();
    const std::optional<std::string> text =
        content->Catalogue().ReadText(engine::AssetKind::Data, "ElevatorAnimator");
    ASSERT_TRUE(text.has_value());
    animator.SetController(engine::AnimatorController::FromJsonText(*text));
    const auto height = [&shaft] { return shaft.GetTransform().LocalPosition().y; };
    struct Row {
        const char* name;
        float speed;
        int frames;
        const char* state;
        float y;
    };
    const Row rows[] = {
        {"idle", 0.0F, 30, "Idle", 0.0F},
        // The state changes in the first frame, which shows its clip's start.
        {"down", 1.0F, 4, "Down", 0.3F},
        {"turned up", -1.0F, 4, "Up", 2.0F - 0.3F},
        {"down again", 1.0F, 1, "Down", 0.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        animator.SetFloat("speed", row.speed);
        Step(row.frames);
        EXPECT_EQ(animator.GetCurrentStateInfo(0).Name, row.state);
        EXPECT_NEAR(height(), row.y, 1e-3F);
    }
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

}  // namespace
}  // namespace Pim::Levels::testing
