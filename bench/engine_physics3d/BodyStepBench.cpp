// What a physics step of the 3D world costs over Bullet's own step of the same bodies. Each
// figure is a ratio against a baseline measured in the same run, the sides taking turns in rounds
// (bench/BenchRatio.h):
//   step/N: one PhysicsStep of the world with N boxes (rigid bodies, kept awake) resting on a
//           floor in a grid, over btDiscreteDynamicsWorld::stepSimulation of N box bodies on the
//           same floor built directly: what following moved transforms, drag, the compound shape
//           of each body, writing the transforms back and gathering the contact pairs add.

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "bench/engine_physics3d/Physics3DBenches.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace {

constexpr float STEP = 0.02F;
constexpr float BOX = 0.8F;
// Steps run before timing, so the boxes have landed and rest on the floor.
constexpr int SETTLE_STEPS = 60;

// A grid 20 boxes wide, one metre apart, the boxes' bottoms a hair above the floor.
glm::vec3 RestingCell(const int i) {
    return {static_cast<float>(i % 20), 0.5F * BOX + 0.01F, static_cast<float>(i / 20)};
}

void WorldStep(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::Engine engine(bench::QuietEngineSettings());
    engine::physics3d::PhysicsWorld world(engine);
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.GetTransform().SetPosition({10.0F, -0.5F, 10.0F});
    floor.AddComponent<engine::physics3d::BoxCollider>().SetSize({60.0F, 1.0F, 60.0F});
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = engine::GameObject::Create("Box");
        object.GetTransform().SetPosition(RestingCell(i));
        object.AddComponent<engine::physics3d::BoxCollider>().SetSize(glm::vec3(BOX));
        object.AddComponent<engine::physics3d::Rigidbody>().SetAllowSleep(false);
    }
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        world.PhysicsStep(STEP);
    }
    for (auto _ : state) {
        world.PhysicsStep(STEP);
    }
    if (world.TouchingPairCount() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the boxes are not resting on the floor");
    }
}

void BulletStep(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0F, -9.81F, 0.0F));
    btBoxShape floorShape(btVector3(30.0F, 0.5F, 30.0F));
    floorShape.setMargin(0.0F);
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {10.0F, -0.5F, 10.0F}));
    world.addCollisionObject(&floor);
    btBoxShape boxShape(btVector3(0.5F * BOX, 0.5F * BOX, 0.5F * BOX));
    boxShape.setMargin(0.0F);
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0F, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < count; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0F, nullptr, &boxShape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        const glm::vec3 at = RestingCell(i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        world.stepSimulation(STEP, 0);
    }
    for (auto _ : state) {
        world.stepSimulation(STEP, 0);
    }
    for (const auto& body : bodies) {
        world.removeRigidBody(body.get());
    }
    world.removeCollisionObject(&floor);
}

}  // namespace

std::vector<bench::Comparison> BodyStepComparisons() {
    return {
        {{"WorldStep", WorldStep, {100}},
         {"BulletStep", BulletStep, {100}},
         "a step of 100 resting rigid bodies"},
        {{"WorldStep", WorldStep, {400}},
         {"BulletStep", BulletStep, {400}},
         "a step of 400 resting rigid bodies"},
    };
}
