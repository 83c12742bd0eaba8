#pragma once
// A headless scene for characters: the physics-and-sound fixture (frames of one 0.02 s physics
// step, the engine's generator seeded with 1) with the behaviour machine's types registered, a
// navigation world on request, a few test behaviours, and a story of the machine's transitions
// stamped with their frames.
//
// Test behaviours:
//   Test.Hold    runs for Frames frames (0: for ever) and remembers the state object it got.
//   Test.Pick    sets its state object to Value (a string) and ends at once, noting the frame.
// The story shows a behaviour's state object after its routine's first step, so a Pick shows the
// value it has just set.
//   Test.PickNumber  the same with a number.
//   Test.Weight  a multiplier of a fixed Value.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "game/ai/AIBehaviour.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/AIMultiplier.h"
#include "game/ai/AITypes.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/behaviours/BehaviourTypes.h"
#include "tests/game/audio/PhysicsAudioFixture.h"

namespace Pim::AI::testing {

class Hold : public AIBehaviour {
public:
    int Frames = 0;
    std::vector<std::string> Received;
    int CleanUps = 0;
    int CancelledCleanUps = 0;
    engine::Routine AIRoutine() override {
        Received.push_back(StateObject.Describe());
        for (int frame = 0; Frames == 0 || frame < Frames; ++frame) {
            co_await engine::NextFrame{};
        }
    }
    void CleanUp(bool isCancelled) override {
        ++CleanUps;
        CancelledCleanUps += isCancelled ? 1 : 0;
    }
    PIM_REFLECTABLE(Hold);
};
inline PIM_REFLECT(Hold, "Test.Hold", .Base<AIBehaviour>().Field("Frames", &Hold::Frames));

class Pick : public AIBehaviour {
public:
    std::string Value;
    std::vector<long long> RanOnFrames;
    engine::Routine AIRoutine() override {
        RanOnFrames.push_back(
            static_cast<long long>(engine::Engine::Current().Time().FrameCount()));
        StateObject = StateValue(Value);
        co_return;
    }
    PIM_REFLECTABLE(Pick);
};
inline PIM_REFLECT(Pick, "Test.Pick", .Base<AIBehaviour>().Field("Value", &Pick::Value));

class PickNumber : public AIBehaviour {
public:
    float Value = 0.0F;
    engine::Routine AIRoutine() override {
        StateObject = StateValue(Value);
        co_return;
    }
    PIM_REFLECTABLE(PickNumber);
};
inline PIM_REFLECT(PickNumber, "Test.PickNumber",
                   .Base<AIBehaviour>().Field("Value", &PickNumber::Value));

class Weight : public AIMultiplier {
public:
    float Value = 1.0F;
    float GetMultiplier(AIBehaviour*, const StateValue&) override { return Value; }
    PIM_REFLECTABLE(Weight);
};
inline PIM_REFLECT(Weight, "Test.Weight", .Base<AIMultiplier>().Field("Value", &Weight::Value));

class AIFixture : public Audio::testing::PhysicsAudioFixture {
public:
    AIFixture() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::render::RegisterRenderTypes(types);
        engine::nav::RegisterNavTypes(types);
        RegisterAITypes(types);
        types.Register<Hold, Pick, PickNumber, Weight>();
        RegisterBehaviourTypes(types);
    }

    void TearDown() override {
        nav.reset();
        PhysicsAudioFixture::TearDown();
    }

    // A navigation world for the characters' agents, from the next load on.
    void UseNavigation() { nav.emplace(GetEngine()); }

    // Records "frame N: Character -> Behaviour [state object]" for each start and
    // "frame N: Character reset" for each reset of the named character.
    void Watch(const std::string& name) {
        auto& character = Get<CharacterAI>(name);
        character.OnStateTransition.AddListener([this, name](AIBehaviour* behaviour) {
            story.push_back(Stamp() + name + " -> " + std::string(behaviour->ObjectName()) +
                            (behaviour->StateObject.IsNone()
                                 ? ""
                                 : " [" + behaviour->StateObject.Describe() + "]"));
        });
        character.OnStateMachineReset.AddListener(
            [this, name] { story.push_back(Stamp() + name + " reset"); });
    }
    std::vector<std::string> TakeStory() { return std::exchange(story, {}); }

    // The first frame at which the story says `line` (after "frame N: "), or -1.
    static long long FrameOf(const std::vector<std::string>& story, const std::string& line) {
        for (const std::string& entry : story) {
            const auto colon = entry.find(": ");
            if (entry.substr(colon + 2) == line) {
                return std::stoll(entry.substr(6, colon - 6));
            }
        }
        return -1;
    }
    long long Frame() { return static_cast<long long>(GetEngine().Time().FrameCount()); }

private:
    std::optional<engine::nav::NavWorld> nav;
    std::string Stamp() { return "frame " + std::to_string(Frame()) + ": "; }
    std::vector<std::string> story;
};

}  // namespace Pim::AI::testing
