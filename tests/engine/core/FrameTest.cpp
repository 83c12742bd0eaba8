// The order of one frame, told by a component, a plugged-in system, routines, a deferred destroy,
// a scene load and the end-of-frame event; and the physics steps per frame.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/core/Story.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

template <class Wait>
Routine TellEach(Story& story, std::string line) {
    for (;;) {
        co_await Wait{};
        story.Add(line);
    }
}

class FrameTest : public EngineFixture {
protected:
    Story story;
};

TEST_F(FrameTest, OneFrameRunsItsPhasesInOrder) {
    StorySystem system(story);
    GetEngine().AddSystem(system);
    auto& a = GameObject::Create("A").AddComponent<Recorder>(story, "A");
    GameObject& x = GameObject::Create("X");
    x.AddComponent<QuietRecorder>(story, "X");
    GetEngine().Scenes().SetSceneBuilder([this](Scene&, std::string_view name) {
        story.Add("Build " + std::string(name));
        return true;
    });
    const Connection loaded = GetEngine().Scenes().SceneLoaded().Subscribe(
        [this](Scene& scene, LoadMode) { story.Add("Loaded " + scene.Name()); });
    const Connection ended =
        GetEngine().FrameEnded().Subscribe([this] { story.Add("FrameEnded"); });
    Step();  // frame 1: start-up, no physics step yet
    a.StartRoutine(TellEach<NextFixedUpdate>(story, "Routine fixed"));
    a.StartRoutine(TellEach<NextFrame>(story, "Routine frame"));
    a.StartRoutine(TellEach<EndOfFrame>(story, "Routine end"));
    Destroy(x);
    GetEngine().Scenes().LoadSceneAsync("level", LoadMode::Additive);
    story.Take();

    Step();  // frame 2: one physics step
    EXPECT_EQ(story.Take(),
              (Lines{"FixedUpdate A", "PhysicsStep", "Routine fixed", "ProcessInput", "Update A",
                     "Routine frame", "SystemUpdate", "LateUpdate A", "Draw", "Routine end",
                     "Disable X", "Destroy X", "Build level", "Loaded level", "FrameEnded"}));
    GetEngine().RemoveSystem(system);
}

TEST_F(FrameTest, PhysicsStepsFollowGameTimeAtTheFixedStep) {
    StorySystem system(story);
    GetEngine().AddSystem(system);
    // 60 frames of 1/60 s cover 1 s: exactly 50 steps of 0.02 s, none lost to rounding.
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (const std::string& line : story.Take()) {
            steps += line == "PhysicsStep" ? 1 : 0;
        }
    }
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(GetEngine().Time().FixedTime(), 1.0, 1e-9);
    GetEngine().RemoveSystem(system);
}

class RemovingSystem : public IEngineSystem {
public:
    RemovingSystem(Engine& engine, IEngineSystem& victim) : engine(engine), victim(victim) {}
    void ProcessInput() override { engine.RemoveSystem(victim); }

private:
    Engine& engine;
    IEngineSystem& victim;
};

TEST_F(FrameTest, SystemRemovedDuringARoundIsNotCalledAgain) {
    StorySystem told(story);
    RemovingSystem remover(GetEngine(), told);
    GetEngine().AddSystem(remover);
    GetEngine().AddSystem(told);
    GetEngine().AddSystem(told);  // twice is once
    Step(2);
    // The first frame's ProcessInput removes it before its own turn, so it never tells anything.
    EXPECT_EQ(story.Take(), Lines{});
    GetEngine().RemoveSystem(remover);
}

}  // namespace
}  // namespace engine::testing
