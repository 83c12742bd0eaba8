// What the game adds to Box2D in a real level. Each figure is a ratio against a baseline measured
// in the same run, the two taking turns in rounds (bench/BenchRatio.h), printed at the end:
//   level frame:  one frame of level N as a headless run plays it without drawing (every
//                 component's Update and FixedUpdate, the user interface, routines, sounds over the
//                 recording back end, one physics step with its contact notices), over Box2D
//                 stepping a copy of the same level's bodies, fixtures and joints in a world of its
//                 own (target <= 1.5);
//   level time:   a tenth of a second of game time of level N as the headless run plays it (6
//                 frames of 1/60 s, 5 physics steps), over Box2D stepping the same copy 5 times.
//                 The game's own speed, seconds of game time per wall second, is printed after the
//                 ratios (target >= 300 times real time).
// In both the robot drives left, away from the treasure, so that it is awake and no treasure is
// collected (which saves the profiles) in the timed frames. Each run opens the level directly,
// lets it settle for two seconds untimed, copies Box2D's world for the baseline, then times a
// fixed number of frames or steps.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "bench/BenchRatio.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"

namespace {

using pim::app::AppOptions;
using pim::app::GameRuntime;

constexpr double STEP = 0.02;
constexpr int SETTLE_FRAMES = 120;
constexpr int TIMED_FRAMES = 200;
// A tenth of a second of game time: frames of the headless run, and physics steps.
constexpr double TENTH = 0.1;
constexpr int FRAMES_A_TENTH = 6;
constexpr int STEPS_A_TENTH = 5;
constexpr int REAL_LEVELS = 5;

// Level `level` open in a headless runtime that draws nothing, the robot driving left, settled.
class OpenLevel {
public:
    explicit OpenLevel(int level) {
        AppOptions options;
        options.Headless = true;
        options.Scene = "level" + std::to_string(level);
        options.DataDir = data.Path().string();
        runtime = GameRuntime::Open(options, engine::render::OffscreenTarget::Create(64, 36),
                                    pim::app::RunMode::Headless, errors);
        if (!runtime) {
            return;
        }
        runtime->Render().SetFrameDrawing(engine::render::FrameDrawing::OnRequest);
        runtime->Input().QueueKey(engine::input::KeyCode::Left, true);
        for (int i = 0; i < SETTLE_FRAMES; ++i) {
            runtime->Step(AppOptions::FRAME_SECONDS);
        }
    }
    OpenLevel(const OpenLevel&) = delete;
    OpenLevel& operator=(const OpenLevel&) = delete;
    ~OpenLevel() {
        if (runtime) {
            runtime->Quit();
        }
    }

    GameRuntime* Runtime() { return runtime.get(); }
    std::string Errors() const { return errors.str(); }

private:
    engine::testing::TempFolder data{"pim-bench-level"};
    std::ostringstream errors;
    std::unique_ptr<GameRuntime> runtime;
};

// ---- Box2D alone: a copy of a world's bodies, fixtures and joints ----

b2Body* CopyBody(const b2Body& body, b2World& into) {
    b2BodyDef def;
    def.type = body.GetType();
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    def.linearVelocity = body.GetLinearVelocity();
    def.angularVelocity = body.GetAngularVelocity();
    def.linearDamping = body.GetLinearDamping();
    def.angularDamping = body.GetAngularDamping();
    def.allowSleep = body.IsSleepingAllowed();
    def.awake = body.IsAwake();
    def.fixedRotation = body.IsFixedRotation();
    def.bullet = body.IsBullet();
    def.enabled = body.IsEnabled();
    def.gravityScale = body.GetGravityScale();
    b2Body* copy = into.CreateBody(&def);
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext()) {
        b2FixtureDef fixtureDef;
        fixtureDef.shape = fixture->GetShape();
        fixtureDef.friction = fixture->GetFriction();
        fixtureDef.restitution = fixture->GetRestitution();
        fixtureDef.restitutionThreshold = fixture->GetRestitutionThreshold();
        fixtureDef.density = fixture->GetDensity();
        fixtureDef.isSensor = fixture->IsSensor();
        fixtureDef.filter = fixture->GetFilterData();
        copy->CreateFixture(&fixtureDef);
    }
    // Bodies given a mass of their own keep it, whatever their fixtures' density says.
    b2MassData mass;
    body.GetMassData(&mass);
    copy->SetMassData(&mass);
    return copy;
}

// Joins `a` and `b` in `into` by `def`, which holds the copied joint's own settings.
template <class Def>
void Join(Def& def, const b2Joint& joint, b2Body* a, b2Body* b, b2World& into) {
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = joint.GetCollideConnected();
    into.CreateJoint(&def);
}

void CopyJoint(b2Joint& joint, b2Body* a, b2Body* b, b2World& into) {
    switch (joint.GetType()) {
        case e_revoluteJoint: {
            auto& hinge = static_cast<b2RevoluteJoint&>(joint);
            b2RevoluteJointDef def;
            def.localAnchorA = hinge.GetLocalAnchorA();
            def.localAnchorB = hinge.GetLocalAnchorB();
            def.referenceAngle = hinge.GetReferenceAngle();
            def.enableLimit = hinge.IsLimitEnabled();
            def.lowerAngle = hinge.GetLowerLimit();
            def.upperAngle = hinge.GetUpperLimit();
            def.enableMotor = hinge.IsMotorEnabled();
            def.motorSpeed = hinge.GetMotorSpeed();
            def.maxMotorTorque = hinge.GetMaxMotorTorque();
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = joint.GetCollideConnected();
            into.CreateJoint(&def);
            break;
        }
        case e_wheelJoint: {
            auto& wheel = static_cast<b2WheelJoint&>(joint);
            b2WheelJointDef def;
            def.localAnchorA = wheel.GetLocalAnchorA();
            def.localAnchorB = wheel.GetLocalAnchorB();
            def.localAxisA = wheel.GetLocalAxisA();
            def.enableLimit = wheel.IsLimitEnabled();
            def.lowerTranslation = wheel.GetLowerLimit();
            def.upperTranslation = wheel.GetUpperLimit();
            def.enableMotor = wheel.IsMotorEnabled();
            def.motorSpeed = wheel.GetMotorSpeed();
            def.maxMotorTorque = wheel.GetMaxMotorTorque();
            def.stiffness = wheel.GetStiffness();
            def.damping = wheel.GetDamping();
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = joint.GetCollideConnected();
            into.CreateJoint(&def);
            break;
        }
        case e_prismaticJoint: {
            auto& slider = static_cast<b2PrismaticJoint&>(joint);
            b2PrismaticJointDef def;
            def.localAnchorA = slider.GetLocalAnchorA();
            def.localAnchorB = slider.GetLocalAnchorB();
            def.localAxisA = slider.GetLocalAxisA();
            def.referenceAngle = slider.GetReferenceAngle();
            def.enableLimit = slider.IsLimitEnabled();
            def.lowerTranslation = slider.GetLowerLimit();
            def.upperTranslation = slider.GetUpperLimit();
            def.enableMotor = slider.IsMotorEnabled();
            def.motorSpeed = slider.GetMotorSpeed();
            def.maxMotorForce = slider.GetMaxMotorForce();
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = joint.GetCollideConnected();
            into.CreateJoint(&def);
            break;
        }
        case e_distanceJoint: {
            auto& spring = static_cast<b2DistanceJoint&>(joint);
            b2DistanceJointDef def;
            def.localAnchorA = spring.GetLocalAnchorA();
            def.localAnchorB = spring.GetLocalAnchorB();
            def.length = spring.GetLength();
            def.minLength = spring.GetMinLength();
            def.maxLength = spring.GetMaxLength();
            def.stiffness = spring.GetStiffness();
            def.damping = spring.GetDamping();
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = joint.GetCollideConnected();
            into.CreateJoint(&def);
            break;
        }
        case e_mouseJoint: {
            auto& target = static_cast<b2MouseJoint&>(joint);
            b2MouseJointDef def;
            def.target = target.GetTarget();
            def.maxForce = target.GetMaxForce();
            def.stiffness = target.GetStiffness();
            def.damping = target.GetDamping();
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = joint.GetCollideConnected();
            into.CreateJoint(&def);
            break;
        }
        default:
            break;
    }
}

// A world of its own holding what `from` holds, as it stands now.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto copy = std::make_unique<b2World>(from.GetGravity());
    std::unordered_map<const b2Body*, b2Body*> bodies;
    for (const b2Body* body = from.GetBodyList(); body != nullptr; body = body->GetNext()) {
        bodies[body] = CopyBody(*body, *copy);
    }
    for (b2Joint* joint = from.GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        CopyJoint(*joint, bodies.at(joint->GetBodyA()), bodies.at(joint->GetBodyB()), *copy);
    }
    return copy;
}

// ---- The two sides ----

int Level(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void BM_LevelFrame(benchmark::State& state) {
    OpenLevel level(Level(state));
    if (level.Runtime() == nullptr) {
        state.SkipWithError(level.Errors().c_str());
        return;
    }
    // A frame as long as a physics step holds exactly one.
    for (auto _ : state) {
        level.Runtime()->Step(STEP);
    }
}

// Box2D's world of level `level` as it stands once settled, copied into a world of its own.
std::unique_ptr<b2World> LevelCopy(benchmark::State& state) {
    OpenLevel level(Level(state));
    if (level.Runtime() == nullptr) {
        state.SkipWithError(level.Errors().c_str());
        return nullptr;
    }
    return CopyWorld(engine::physics2d::PhysicsWorld2D::Current()->Box2DWorld());
}

void BM_Box2DLevelStep(benchmark::State& state) {
    const std::unique_ptr<b2World> world = LevelCopy(state);
    if (!world) {
        return;
    }
    for (auto _ : state) {
        world->Step(static_cast<float>(STEP), 8, 3);
    }
}

void BM_LevelTenth(benchmark::State& state) {
    OpenLevel level(Level(state));
    if (level.Runtime() == nullptr) {
        state.SkipWithError(level.Errors().c_str());
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < FRAMES_A_TENTH; ++i) {
            level.Runtime()->Step(AppOptions::FRAME_SECONDS);
        }
    }
}

void BM_Box2DLevelTenth(benchmark::State& state) {
    const std::unique_ptr<b2World> world = LevelCopy(state);
    if (!world) {
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < STEPS_A_TENTH; ++i) {
            world->Step(static_cast<float>(STEP), 8, 3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Rounds = 7;
    settings.Unit = benchmark::kMicrosecond;
    settings.Iterations = TIMED_FRAMES;
    std::vector<bench::Comparison> comparisons;
    for (int level = 1; level <= REAL_LEVELS; ++level) {
        comparisons.push_back({{"LevelFrame", BM_LevelFrame, {level}},
                               {"Box2DLevelStep", BM_Box2DLevelStep, {level}},
                               "a frame of level " + std::to_string(level) +
                                   " without drawing, over Box2D stepping its bodies",
                               1.5});
    }
    for (int level = 1; level <= REAL_LEVELS; ++level) {
        comparisons.push_back({{"LevelTenth", BM_LevelTenth, {level}},
                               {"Box2DLevelTenth", BM_Box2DLevelTenth, {level}},
                               "0.1 s of level " + std::to_string(level) +
                                   " played headless, over Box2D's 5 steps of its bodies"});
    }
    bench::Comparisons rounds(comparisons, settings);
    const int result = rounds.Run(argc, argv);
    for (const bench::Comparison& comparison : comparisons) {
        if (comparison.Measured.Name != "LevelTenth") {
            continue;
        }
        if (const auto wall = rounds.MedianSeconds(comparison.Measured)) {
            std::printf("%s: %.0f s of game time per wall second (target >= 300)\n",
                        comparison.Measured.Key().c_str(), TENTH / *wall);
        }
    }
    return result;
}
