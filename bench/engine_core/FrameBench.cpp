// What the frame loop costs per component. Each figure is a ratio against a baseline measured in
// the same run, the two taking turns in rounds (bench/BenchRatio.h), printed at the end:
//   idle components: a frame of a playing scene (1,000 components with an Update) with 10,000
//                    components that do no per-frame work added, over the frame of the same scene
//                    without them (target <= 1.05). The scene gives the frame about two
//                    microseconds of work, so the figure does not swing with the timing of a nearly
//                    empty loop; each idle component still has to cost next to nothing;
//   update callbacks: a frame that calls Update on 10,000 components, over a plain loop of
//                    virtual calls on the same objects (target <= 2).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int COMPONENT_COUNT = 10000;
constexpr int PLAYING_COUNT = 1000;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

// A component with lifecycle work but nothing per frame, like most of the game's components.
class Idle : public engine::Component {
public:
    int Started = 0;

protected:
    void Awake() override { ++awakened; }
    void Start() override { ++Started; }

private:
    int awakened = 0;
};

// The baseline's interface. It has two implementations, so the compiler cannot turn the
// baseline's calls into direct ones: they stay real virtual calls, like the frame loop's.
class Tickable {
public:
    virtual ~Tickable() = default;
    virtual void Tick() = 0;
};

class OtherTickable : public Tickable {
public:
    void Tick() override { ++ticks; }
    long ticks = 0;
};

// A component with an Update, and the same body behind a plain virtual call for the baseline.
class Ticker : public engine::Component, public Tickable {
public:
    void Tick() override { ++ticks; }
    long Ticks() const { return ticks; }

protected:
    void Update() override { ++ticks; }

private:
    long ticks = 0;
};

// An engine with a clock that only moves per frame and a silent log.
std::unique_ptr<engine::Engine> MakeEngine(double& clock) {
    engine::EngineSettings settings;
    settings.WallClockSeconds = [&clock] { return clock; };
    settings.LogSink = std::make_unique<bench::NullLogSink>();
    return std::make_unique<engine::Engine>(std::move(settings));
}

void RunFrames(benchmark::State& state, engine::Engine& engine, double& clock) {
    engine.Step(FRAME_SECONDS);  // start-up of everything made so far
    for (auto _ : state) {
        clock += FRAME_SECONDS;
        engine.Step(FRAME_SECONDS);
    }
}

// The playing scene both idle-frame figures share: a few things that move every frame.
void AddPlayingScene() {
    for (int i = 0; i < PLAYING_COUNT; ++i) {
        engine::GameObject::Create("player").AddComponent<Ticker>();
    }
}

void BM_FramePlayingScene(benchmark::State& state) {
    double clock = 0.0;
    const auto engine = MakeEngine(clock);
    AddPlayingScene();
    RunFrames(state, *engine, clock);
}

void BM_FrameIdleComponents(benchmark::State& state) {
    double clock = 0.0;
    const auto engine = MakeEngine(clock);
    AddPlayingScene();
    for (int i = 0; i < COMPONENT_COUNT; ++i) {
        engine::GameObject::Create("idle").AddComponent<Idle>();
    }
    RunFrames(state, *engine, clock);
}

void BM_PlainVirtualCalls(benchmark::State& state) {
    double clock = 0.0;
    const auto engine = MakeEngine(clock);
    std::vector<Tickable*> tickers;
    for (int i = 0; i < COMPONENT_COUNT; ++i) {
        tickers.push_back(&engine::GameObject::Create("ticker").AddComponent<Ticker>());
    }
    OtherTickable other;
    Tickable* last = &other;
    benchmark::DoNotOptimize(last);
    tickers.push_back(last);  // one call of the other kind keeps both implementations in play
    for (auto _ : state) {
        for (Tickable* ticker : tickers) {
            ticker->Tick();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(other.ticks);
}

void BM_FrameUpdateCallbacks(benchmark::State& state) {
    double clock = 0.0;
    const auto engine = MakeEngine(clock);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < COMPONENT_COUNT; ++i) {
        tickers.push_back(&engine::GameObject::Create("ticker").AddComponent<Ticker>());
    }
    RunFrames(state, *engine, clock);
    benchmark::DoNotOptimize(tickers.front()->Ticks());
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({
        {{"BM_FrameIdleComponents", BM_FrameIdleComponents},
         {"BM_FramePlayingScene", BM_FramePlayingScene},
         "10,000 idle components added to a playing scene",
         1.05},
        {{"BM_FrameUpdateCallbacks", BM_FrameUpdateCallbacks},
         {"BM_PlainVirtualCalls", BM_PlainVirtualCalls},
         "10,000 update callbacks",
         2.0},
    });
    return comparisons.Run(argc, argv);
}
