// What characters that act on their own cost a frame. Twenty characters with navigation agents
// on a 24 x 24 m floor run their behaviour machines for 60 s of game time (3600 frames of 1/60 s,
// timed as one run): rambling, looking about, drifting in a flock and meeting in pairs at sync
// points. The baseline is the same scene with every machine parked in a behaviour that only
// waits. The ratio of the two is printed, and the figure that matters: the characters' cost per
// frame (the difference of the two sides) as a share of a 16.7 ms frame (target < 5 %).

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/ai/AITypes.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/behaviours/BehaviourTypes.h"
#include "game/framework/FrameworkTypes.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int CHARACTERS = 20;
constexpr int FRAMES = 3600;  // 60 s of game time
constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60.0;

// One character at (x, z) whose machine idles, then rambles, looks about, flocks, or finds a
// partner and meets it at a sync point; `busy` false parks it in a wait that never ends.
std::string Character(int index, bool busy) {
    const std::string name = "C" + std::to_string(index);
    const float x = static_cast<float>(index % 5) * 4.0F - 8.0F;
    const float z = static_cast<float>(index / 5) * 4.0F - 6.0F;
    const std::string p = name + "/Idle/";
    const auto to = [&p](const std::string& state, float weight) {
        return R"({"Weight": )" + std::to_string(weight) + R"(, "NextState": {"ref": ")" + p +
               state + R"("}})";
    };
    const std::string idle =
        busy ? R"({"type": "Pim.AI.WaitBehaviour", "WaitTimeMean": 0.5, "WaitTimeStdDev": 0.2,
                   "Transitions": [)" +
                   to("Ramble", 3) + "," + to("Look", 1) + "," + to("Flock", 1) + "," +
                   to("Choose", 1) + "]}"
             : R"({"type": "Pim.AI.DoNothingForever"})";
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, )" + std::to_string(z) + R"(]}, "components": [
        {"type": "engine.nav.NavMeshAgent", "Speed": 1.5},
        {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": ")" +
           name + R"(/Idle"}}], "children": [{"name": "Idle", "components": [)" + idle +
           R"(], "children": [
          {"name": "Ramble", "components": [{"type": "Pim.AI.Ramble", "Distance": 3}]},
          {"name": "Look", "components": [{"type": "Pim.AI.LookAt"}]},
          {"name": "Flock", "components": [{"type": "Pim.AI.FlockMove", "Distance": 1.5}]},
          {"name": "Choose", "components": [{"type": "Pim.AI.TargetRobot",
            "Transitions": [)" +
           to("Meet", 1) + R"(]}]},
          {"name": "Meet", "components": [{"type": "Pim.AI.SyncPoint", "Identifier": "Meet",
            "Timeout": 4, "Transitions": [)" +
           to("Met", 1) + "," + to("Away", 1) + R"(]}]},
          {"name": "Met", "components": [{"type": "Pim.AI.LookAt"},
                                         {"type": "Pim.AI.SyncConditional"}]},
          {"name": "Away", "components": [{"type": "Pim.AI.Ramble", "Distance": 2,
            "Transitions": [)" +
           to("Meet", 1) + R"(]},
            {"type": "Pim.AI.SyncConditional", "InvertCondition": true}]}]}]})";
}

void Characters(benchmark::State& state, const bool busy) {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    engine::render::RegisterRenderTypes(types);
    engine::nav::RegisterNavTypes(types);
    Pim::Utils::RegisterFrameworkTypes(types);
    Pim::AI::RegisterAITypes(types);
    Pim::AI::RegisterBehaviourTypes(types);
    for (auto _ : state) {
        state.PauseTiming();
        double clock = 0.0;
        engine::EngineSettings settings;
        settings.WallClockSeconds = [&clock] { return clock; };
        settings.LogSink = std::make_unique<bench::NullLogSink>();
        settings.RandomSeed = 7;
        auto engine = std::make_unique<engine::Engine>(std::move(settings));
        auto nav = std::make_unique<engine::nav::NavWorld>(*engine);
        std::string objects = R"({"name": "Floor", "transform": {"position": [0, -0.5, 0],
            "scale": [24, 1, 24]}, "components": [{"type": "engine.nav.NavMeshSurface"}]})";
        for (int i = 0; i < CHARACTERS; ++i) {
            objects += "," + Character(i, busy);
        }
        engine::LoadSceneFromText(R"({"objects": [)" + objects + "]}",
                                  engine->Scenes().ActiveScene(),
                                  engine::SceneLoadOptions{"scenes/bench.scene.json", nullptr});
        clock += FRAME;
        engine->Step(FRAME);
        // Counts the behaviours started, to show the busy side is busy.
        int started = 0;
        for (Pim::AI::CharacterAI* character : Pim::AI::CharacterAI::Characters()) {
            character->OnStateTransition.AddListener(
                [&started](Pim::AI::AIBehaviour*) { ++started; });
        }
        state.ResumeTiming();
        for (int frame = 0; frame < FRAMES; ++frame) {
            clock += FRAME;
            engine->Step(FRAME);
        }
        state.PauseTiming();
        state.counters["behaviours"] = static_cast<double>(started);
        nav.reset();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_BusyCharacters(benchmark::State& state) {
    Characters(state, true);
}
void BM_IdleCharacters(benchmark::State& state) {
    Characters(state, false);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Rounds = 5;
    settings.Unit = benchmark::kMillisecond;
    settings.Iterations = 1;
    const bench::Side busy{"BusyCharacters", BM_BusyCharacters};
    const bench::Side idle{"IdleCharacters", BM_IdleCharacters};
    bench::Comparisons comparisons(
        {{busy, idle, "60 s of 20 characters running behaviours on a navigation mesh", 10.0}},
        settings);
    const int code = comparisons.Run(argc, argv);
    const auto busySeconds = comparisons.MedianSeconds(busy);
    const auto idleSeconds = comparisons.MedianSeconds(idle);
    if (busySeconds && idleSeconds) {
        const double perFrame = (*busySeconds - *idleSeconds) / FRAMES;
        const double share = perFrame / FRAME_BUDGET_SECONDS * 100.0;
        std::printf(
            "characters' cost per frame: %.3f ms, %.2f %% of a 16.7 ms frame (target < 5 %%)%s\n",
            perFrame * 1000.0, share, share < 5.0 ? "" : " ABOVE TARGET");
    } else {
        std::printf("characters' cost per frame: not measured\n");
    }
    return code;
}
