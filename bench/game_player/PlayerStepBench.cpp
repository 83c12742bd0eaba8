// What the player controller adds to a physics frame. The figure is a ratio against a baseline
// measured in the same run, the two taking turns in rounds (bench/BenchRatio.h):
//   driven robots: one engine frame (one physics step) of 20 robots on two wheels each, every one
//                  driven by a PlayerController (motors, facing, righting force, its
//                  CharacterCollision), over the same robots with their motors set once and no
//                  controller (target <= 1.5);
//   with sounds:   the same with each controller's engine and wheel sounds re-tuned every step
//                  over the recording back end, which writes down every change (target <= 1.5).
// Both sides build the same world, drive for 50 steps untimed, then time a fixed 200.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/input/PlayerInput.h"
#include "game/player/CharacterCollision.h"
#include "game/player/PlayerController.h"

namespace {

constexpr double STEP = 0.02;
constexpr int ROBOTS = 20;
constexpr int SETTLE_STEPS = 50;
constexpr int TIMED_STEPS = 200;

// A stick held fully to the right.
class HeldRight final : public Pim::Inputs::PlayerInput {
public:
    glm::vec2 GetRaw() override { return {1.0F, 0.0F}; }
    glm::vec2 GetSmoothed() override { return {1.0F, 0.0F}; }

protected:
    void FixedUpdate() override {}
};

engine::physics2d::Body2D& Wheel(engine::GameObject& robot, float x) {
    engine::GameObject& wheel = engine::GameObject::Create("Wheel", robot.GetTransform());
    wheel.GetTransform().SetLocalPosition({x, -0.6F, 0.0F});
    auto& body = wheel.AddComponent<engine::physics2d::Body2D>();
    body.SetMass(0.5F);
    wheel.AddComponent<engine::physics2d::CircleCollider2D>();
    return body;
}

void Robots(benchmark::State& state, bool controlled, bool sounds) {
    using namespace engine::physics2d;
    double clock = 0.0;
    engine::EngineSettings settings;
    settings.FixedDeltaSeconds = STEP;
    settings.WallClockSeconds = [&clock] { return clock; };
    settings.LogSink = std::make_unique<bench::NullLogSink>();
    engine::Engine engine(std::move(settings));
    PhysicsWorld2D world(engine);
    engine::audio::AudioService audio(
        std::make_unique<engine::audio::RecordingAudioBackend>(),
        engine::audio::SoundLibrary::FromJsonText(
            R"({"groups": {"Engine": {"variations": [{"file": "sounds/hum.wav"}]}}})"));
    audio.AttachTo(engine);
    const engine::ServiceInstall<engine::audio::AudioService> installed(audio);

    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.SetLayer(8);
    ground.GetTransform().SetPosition({0.0F, -0.5F, 0.0F});
    ground.AddComponent<BoxCollider2D>().SetSize({2000.0F, 1.0F});
    engine::GameObject::Create("Stick").AddComponent<HeldRight>();
    for (int i = 0; i < ROBOTS; ++i) {
        engine::GameObject& robot = engine::GameObject::Create("Robot");
        robot.GetTransform().SetPosition({static_cast<float>(i) * 4.0F, 1.2F, 0.0F});
        robot.AddComponent<Body2D>().SetMass(5.0F);
        robot.AddComponent<BoxCollider2D>();
        for (const float x : {-0.4F, 0.4F}) {
            Body2D& wheel = Wheel(robot, x);
            auto& joint = robot.AddComponent<WheelJoint2D>();
            joint.SetAnchor({x, -0.6F});
            joint.SetConnectedBody(engine::Ref<Body2D>(&wheel));
            joint.SetMotor({controlled ? 0.0F : -720.0F, 12.0F});
            joint.SetUseMotor(!controlled);
        }
        engine::GameObject& head = engine::GameObject::Create("Head", robot.GetTransform());
        head.GetTransform().SetLocalPosition({0.0F, 0.5F, 0.0F});
        engine::GameObject& model = engine::GameObject::Create("Model", robot.GetTransform());
        if (controlled) {
            robot.AddComponent<Pim::CharacterCollision>();
            auto& player = robot.AddComponent<Pim::PlayerController>();
            player.UseOldStyleWalking = false;
            player.MaxMotorSpeed = 720.0F;
            player.GroundLayers = 1U << 8U;
            player.Head = engine::Ref<engine::Transform>(&head.GetTransform());
            player.CharacterModel = engine::Ref<engine::Transform>(&model.GetTransform());
            if (sounds) {
                player.EngineSound.SoundGroups.emplace_back("Engine");
                player.WheelSound.SoundGroups.emplace_back("Engine");
            }
        }
    }
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        clock += STEP;
        engine.Step(STEP);
    }
    for (auto _ : state) {
        clock += STEP;
        engine.Step(STEP);
    }
}

void BM_ControlledRobots(benchmark::State& state) {
    Robots(state, true, true);
}
void BM_SilentControlledRobots(benchmark::State& state) {
    Robots(state, true, false);
}
void BM_MotorRobots(benchmark::State& state) {
    Robots(state, false, false);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Rounds = 9;
    settings.Unit = benchmark::kMicrosecond;
    settings.Iterations = TIMED_STEPS;
    bench::Comparisons comparisons(
        {{{"SilentControlledRobots", BM_SilentControlledRobots},
          {"MotorRobots", BM_MotorRobots},
          "a physics frame of 20 robots on wheels, driven without sounds",
          1.5},
         {{"ControlledRobots", BM_ControlledRobots},
          {"MotorRobots", BM_MotorRobots},
          "the same with engine and wheel sounds re-tuned every step",
          1.5}},
        settings);
    return comparisons.Run(argc, argv);
}
