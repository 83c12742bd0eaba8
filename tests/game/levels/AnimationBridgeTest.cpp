// The loading screen's elevator is driven through the framework's animation interfaces: scene
// events set the controller's parameters and start or stop clips without knowing the engine
// types behind them.

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/framework/ParameterAnimator.h"
#include "game/framework/PlayAllChildAnimations.h"
#include "game/framework/SetAnimatorParameter.h"
#include "game/framework/SimpleAnimationPlayer.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

using AnimationBridge = LevelsFixture;

TEST_F(AnimationBridge, SceneEventsSetTheControllersParameters) {
    engine::GameObject& elevator = engine::GameObject::Create("Elevator");
    auto& animator = elevator.AddComponent<Utils::ParameterAnimator>();
    // The controller declares parameters only, one of each type, which is all the setter needs; no
    // clip has to play.
    animator.SetController(engine::AnimatorController::FromJsonText(R"({"parameters": [
        {"name": "speed", "type": "Float"}, {"name": "floor", "type": "Int"},
        {"name": "open", "type": "Bool"}, {"name": "ding", "type": "Trigger"}]})"));
    auto& setter = elevator.AddComponent<Utils::SetAnimatorParameter>();
    struct Row {
        const char* name;
        Utils::AnimatorParameterType type;
        const char* parameter;
        const char* value;
    };
    // Values arrive as text, as a scene event would pass them, and the chosen type decides how
    // they are read: "-1" becomes the float -1.0 and "3" the integer 3.
    const Row rows[] = {
        {"float", Utils::AnimatorParameterType::Float, "speed", "-1"},
        {"int", Utils::AnimatorParameterType::Int, "floor", "3"},
        {"bool", Utils::AnimatorParameterType::Bool, "open", "true"},
        {"trigger", Utils::AnimatorParameterType::Trigger, "ding", "x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to be set before the call, since SetParameter receives only a name and a value and
        // takes the type from this field.
        setter.ParameterType = row.type;
        setter.SetParameter(row.parameter, row.value);
    }
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), -1.0F);
    EXPECT_EQ(animator.GetInteger("floor"), 3);
    EXPECT_TRUE(animator.GetBool("open"));
    // A trigger's pending state is read through GetBool. No frame has run since it was set, so
    // nothing has used it up.
    EXPECT_TRUE(animator.GetBool("ding"));
    setter.ParameterType = Utils::AnimatorParameterType::Trigger;
    // "false" clears a pending trigger, whereas "x" set it above.
    setter.SetParameter("ding", "false");
    EXPECT_FALSE(animator.GetBool("ding"));
    // None of the five calls, the four rows and the clearing one, raised a warning.
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(AnimationBridge, PlayAllChildAnimationsStartsAndStopsTheClips) {
    engine::GameObject& shaft = engine::GameObject::Create("Shaft");
    auto& all = shaft.AddComponent<Utils::PlayAllChildAnimations>();
    engine::GameObject& mark = engine::GameObject::Create("Mark", shaft.GetTransform());
    // The player sits on a child, while the calls below go to the component on its parent.
    auto& player = mark.AddComponent<Utils::SimpleAnimationPlayer>();
    std::string error;
    player.SetClip(*engine::AnimationClip::FromJsonText(
        R"({"length": 1, "loop": true, "tracks": [{"property": "PositionY",
            "curve": {"preset": "linear", "end": [1, 2]}}]})",
        error));
    Step();
    all.PlayAllAnims();
    EXPECT_TRUE(player.IsPlaying());
    // The clip loops, so it does not end by itself and only StopAllAnims can stop it.
    Step(30);
    // A loose bound: it shows that the clip moves the child without depending on the exact time 30
    // frames take.
    EXPECT_GT(mark.GetTransform().LocalPosition().y, 0.5F);
    all.StopAllAnims();
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace Pim::Levels::testing
