// The effects scene as the game plays it: a buggy with a flame kept upright and sparks that fly
// into a counter, a puff that clears itself away, and a tap that sends the buggy gliding to the
// ramp with the camera following along its rails.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/camera/CameraRail.h"
#include "game/camera/CharacterCamera.h"
#include "tests/app/HeadlessSceneFixture.h"

namespace pim::app {
namespace {

class EffectsScene : public testing::HeadlessSceneFixture {
protected:
    EffectsScene() : HeadlessSceneFixture("effects") {}

    static engine::particles::ParticleSystem& System(const char* path) {
        engine::GameObject* buggy = engine::FindByName("Buggy");
        EXPECT_NE(buggy, nullptr);
        engine::Transform* found = buggy->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found->GetGameObject().GetComponent<engine::particles::ParticleSystem>();
    }
};

TEST_F(EffectsScene, SparksFlyIntoTheCounterAndTheCameraFollowsTheBuggyUpTheRamp) {
    ASSERT_NE(runtime, nullptr) << errors.str();
    StepSeconds(0.5);
    ASSERT_EQ(runtime->ActiveSceneName(), "effects");
    engine::particles::ParticleSystem& flame = System("Flame");
    engine::particles::ParticleSystem& sparks = System("Sparks");
    EXPECT_TRUE(flame.IsPlaying());
    EXPECT_TRUE(sparks.IsEmitting());
    EXPECT_FALSE(sparks.IsPlaying()) << "stepped with the physics, not by the frames";

    // The button's centre: 110 px from the right and the bottom of the 1280 x 720 screen.
    engine::input::InputScriptPlayer player(
        engine::input::ParseInputScript(R"({"at": 0.1, "tap": [1170, 110], "units": "px"})")
            .Entries);
    player.Play(runtime->Input());
    StepSeconds(4.0);
    EXPECT_EQ(engine::FindByName("Puff"), nullptr) << "the puff has cleared itself away";
    const engine::Transform& buggy = engine::FindByName("Buggy")->GetTransform();
    const engine::Transform& goal = engine::FindByName("Goal")->GetTransform();
    EXPECT_EQ(buggy.Position(), goal.Position());
    EXPECT_FALSE(flame.IsEmitting()) << "the glide's end put the flame out";

    const auto* rig = engine::FindObjectOfType<Pim::CharacterCamera>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->CurrentRail(), nullptr);
    EXPECT_EQ(rig->CurrentRail()->ObjectName(), "Up");

    // Twelve a second living four seconds would be some 48 sparks; the counter takes them long
    // before their time.
    EXPECT_GT(sparks.ParticleCount(), 0U);
    EXPECT_LT(sparks.ParticleCount(), 36U);
    EXPECT_EQ(runtime->Warnings(), 0);
    EXPECT_EQ(runtime->Errors(), 0);
}

}  // namespace
}  // namespace pim::app
