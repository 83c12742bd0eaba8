// What the 2D physics wrapper adds to Box2D's step. Each figure is a ratio against a baseline
// measured in the same run, the two taking turns in rounds (bench/BenchRatio.h), printed at the
// end:
//   awake pile: one engine frame (one physics step: moved transforms, Box2D's step, transforms
//               written back, contact notices) of a side-on pile of 300 boxes and balls on a
//               floor with 20 pendulums on hinges, every body kept awake, over Box2D stepping the
//               same bodies built directly (target <= 1.5);
//   sleeping:   the same pile allowed to sleep, once it has come to rest (only the pendulums
//               stay awake), over Box2D stepping it: what the wrapper costs for bodies that
//               Box2D itself no longer steps (no target: a figure to watch);
//   contacts:   the same pile with a component on every body that hears its collisions (enter,
//               stay and exit, about a thousand pairs a step), over Box2D stepping the bodies
//               with a contact listener that counts begin and end and walks the touching
//               contacts each step, as a game without the wrapper would (target <= 2).
// Both sides of a figure simulate the same steps: each run builds its world, lets the pile fall
// for 100 steps untimed (1,500 for the sleeping pile), then times a fixed 200.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace {

constexpr double STEP = 0.02;
constexpr int PILE_COLUMNS = 30;
constexpr int PILE_ROWS = 10;
constexpr int PENDULUMS = 20;
constexpr int SETTLE_STEPS = 100;
// Long enough for the pile to come to rest and fall asleep, all but the pendulums.
constexpr int SLEEP_SETTLE_STEPS = 1500;
constexpr int TIMED_STEPS = 200;

// Where the pile's body number i starts, and whether it is a ball.
b2Vec2 PileSpot(int i) {
    const int column = i % PILE_COLUMNS;
    const int row = i / PILE_COLUMNS;
    return {static_cast<float>(column) * 1.1F - 16.0F + (row % 2) * 0.3F,
            0.6F + static_cast<float>(row) * 1.1F};
}
bool IsBall(int i) {
    return i % 3 == 0;
}
b2Vec2 PendulumPost(int i) {
    return {static_cast<float>(i) * 2.0F - 20.0F, 20.0F};
}

// Hears every collision of its body, as game components do.
class CollisionCounter final : public engine::Component {
public:
    long Heard = 0;
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& /*c*/) override { ++Heard; }
    void OnCollisionStay2D(const engine::physics2d::Collision2D& /*c*/) override { ++Heard; }
    void OnCollisionExit2D(const engine::physics2d::Collision2D& /*c*/) override { ++Heard; }
};

// ---- Through the engine ----

void WrappedPile(benchmark::State& state, bool listening, bool sleeping = false) {
    using namespace engine::physics2d;
    double clock = 0.0;
    engine::EngineSettings settings;
    settings.FixedDeltaSeconds = STEP;
    settings.WallClockSeconds = [&clock] { return clock; };
    settings.LogSink = std::make_unique<bench::NullLogSink>();
    engine::Engine engine(std::move(settings));
    PhysicsWorld2D world(engine);

    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0.0F, -0.5F, 0.0F});
    floor.AddComponent<BoxCollider2D>().SetSize({80.0F, 1.0F});
    std::vector<CollisionCounter*> counters;
    for (int i = 0; i < PILE_COLUMNS * PILE_ROWS; ++i) {
        engine::GameObject& piece = engine::GameObject::Create("Piece");
        const b2Vec2 at = PileSpot(i);
        piece.GetTransform().SetPosition({at.x, at.y, 0.0F});
        piece.AddComponent<Body2D>().SetAllowSleep(sleeping);
        if (IsBall(i)) {
            piece.AddComponent<CircleCollider2D>();
        } else {
            piece.AddComponent<BoxCollider2D>();
        }
        if (listening) {
            counters.push_back(&piece.AddComponent<CollisionCounter>());
        }
    }
    for (int i = 0; i < PENDULUMS; ++i) {
        engine::GameObject& bob = engine::GameObject::Create("Bob");
        const b2Vec2 post = PendulumPost(i);
        bob.GetTransform().SetPosition({post.x + 3.0F, post.y, 0.0F});
        Body2D& bobBody = bob.AddComponent<Body2D>();
        bobBody.SetAllowSleep(sleeping);
        bob.AddComponent<CircleCollider2D>();
        engine::GameObject& holder = engine::GameObject::Create("Post");
        holder.GetTransform().SetPosition({post.x, post.y, 0.0F});
        holder.AddComponent<Body2D>().SetBodyType(BodyType2D::Static);
        holder.AddComponent<HingeJoint2D>().SetConnectedBody(engine::Ref<Body2D>(&bobBody));
    }
    for (int i = 0; i < (sleeping ? SLEEP_SETTLE_STEPS : SETTLE_STEPS); ++i) {
        clock += STEP;
        engine.Step(STEP);
    }
    for (auto _ : state) {
        clock += STEP;
        engine.Step(STEP);
    }
    long heard = 0;
    for (const CollisionCounter* counter : counters) {
        heard += counter->Heard;
    }
    benchmark::DoNotOptimize(heard);
}

void BM_WrappedAwakePile(benchmark::State& state) {
    WrappedPile(state, false);
}
void BM_WrappedPileWithListeners(benchmark::State& state) {
    WrappedPile(state, true);
}
void BM_WrappedSleepingPile(benchmark::State& state) {
    WrappedPile(state, false, true);
}

// ---- Box2D alone ----

class CountingListener final : public b2ContactListener {
public:
    long Events = 0;
    void BeginContact(b2Contact* /*contact*/) override { ++Events; }
    void EndContact(b2Contact* /*contact*/) override { ++Events; }
};

void RawPile(benchmark::State& state, bool listening, bool sleeping = false) {
    b2World world(b2Vec2(0.0F, -9.81F));
    CountingListener listener;
    if (listening) {
        world.SetContactListener(&listener);
    }
    b2BodyDef floorDef;
    floorDef.position.Set(0.0F, -0.5F);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(40.0F, 0.5F);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = 0.4F;  // a collider's default
    world.CreateBody(&floorDef)->CreateFixture(&floorFixture);

    b2PolygonShape box;
    box.SetAsBox(0.5F, 0.5F);
    b2CircleShape ball;
    ball.m_radius = 0.5F;
    b2FixtureDef fixture;
    fixture.friction = 0.4F;
    fixture.density = 1.0F;
    for (int i = 0; i < PILE_COLUMNS * PILE_ROWS; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = PileSpot(i);
        def.allowSleep = sleeping;
        def.angularDamping = 0.05F;
        b2Body* body = world.CreateBody(&def);
        fixture.shape = IsBall(i) ? static_cast<const b2Shape*>(&ball) : &box;
        // Every body weighs 1 kg, as Body2D's default mass makes them.
        fixture.density = IsBall(i) ? 1.0F / (b2_pi * 0.25F) : 1.0F;
        body->CreateFixture(&fixture);
    }
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (int i = 0; i < PENDULUMS; ++i) {
        const b2Vec2 post = PendulumPost(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = post + b2Vec2(3.0F, 0.0F);
        def.allowSleep = sleeping;
        b2Body* bob = world.CreateBody(&def);
        fixture.shape = &ball;
        fixture.density = 1.0F / (b2_pi * 0.25F);
        bob->CreateFixture(&fixture);
        b2RevoluteJointDef hinge;
        hinge.Initialize(ground, bob, post);
        world.CreateJoint(&hinge);
    }
    long touching = 0;
    const auto step = [&] {
        world.Step(static_cast<float>(STEP), 8, 3);
        if (listening) {
            for (b2Contact* contact = world.GetContactList(); contact != nullptr;
                 contact = contact->GetNext()) {
                touching += contact->IsTouching() ? 1 : 0;
            }
        }
    };
    for (int i = 0; i < (sleeping ? SLEEP_SETTLE_STEPS : SETTLE_STEPS); ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    benchmark::DoNotOptimize(touching);
    benchmark::DoNotOptimize(listener.Events);
}

void BM_Box2DAwakePile(benchmark::State& state) {
    RawPile(state, false);
}
void BM_Box2DPileWithListener(benchmark::State& state) {
    RawPile(state, true);
}
void BM_Box2DSleepingPile(benchmark::State& state) {
    RawPile(state, false, true);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Rounds = 9;
    settings.Unit = benchmark::kMicrosecond;
    settings.Iterations = TIMED_STEPS;
    bench::Comparisons comparisons({{{"WrappedAwakePile", BM_WrappedAwakePile},
                                     {"Box2DAwakePile", BM_Box2DAwakePile},
                                     "a step of 300 awake bodies and 20 hinges",
                                     1.5},
                                    {{"WrappedPileWithListeners", BM_WrappedPileWithListeners},
                                     {"Box2DPileWithListener", BM_Box2DPileWithListener},
                                     "a step of the same pile with every collision heard",
                                     2.0},
                                    {{"WrappedSleepingPile", BM_WrappedSleepingPile},
                                     {"Box2DSleepingPile", BM_Box2DSleepingPile},
                                     "a step of the same pile allowed to sleep",
                                     std::nullopt}},
                                   settings);
    return comparisons.Run(argc, argv);
}
