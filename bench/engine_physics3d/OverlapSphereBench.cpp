// What the 3D world's sphere overlap costs over Bullet's own query. Each figure is a ratio against
// a baseline measured in the same run, the sides taking turns in rounds (bench/BenchRatio.h):
//   overlap: OverlapSphere among 200 colliders (boxes, balls and capsules on a grid, the ball
//            touching about a dozen of them, at eight places in turn) over a bare Bullet
//            collision world holding the same shapes, asked with contactTest and a callback that
//            only collects the objects: what the layer and trigger filter, the fixed order and
//            the check for moved transforms add (target <= 1.3).
//   moved:   the same, after one collider moved since the last query (so the world finds it and
//            updates its box first), over Bullet with the same object moved by hand and its box
//            updated (target <= 1.3).

#include <btBulletCollisionCommon.h>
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
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/SphereCollider.h"

namespace {

constexpr int COLLIDER_COUNT = 200;
constexpr float PROBE_RADIUS = 1.6F;
constexpr int PROBE_COUNT = 8;

// A 10 x 20 grid one unit apart in x and z, the kind of each cell by its number.
glm::vec3 Cell(const int i) {
    return {static_cast<float>(i % 10), 0.0F, static_cast<float>(i / 10)};
}
glm::vec3 Probe(const int i) {
    return {1.3F + static_cast<float>(i % 4) * 2.0F, 0.2F, 2.4F + static_cast<float>(i) * 2.0F};
}
// Where the moved collider goes on a query: back and forth by a hair.
glm::vec3 Nudged(const long step) {
    return Cell(0) + glm::vec3(0.0F, (step % 2 == 0) ? 0.01F : 0.0F, 0.0F);
}

template <bool MoveOne>
void WorldOverlapSphere(benchmark::State& state) {
    engine::Engine engine(bench::QuietEngineSettings());
    engine::physics3d::PhysicsWorld world(engine);
    engine::Transform* moved = nullptr;
    for (int i = 0; i < COLLIDER_COUNT; ++i) {
        engine::GameObject& object = engine::GameObject::Create("Thing");
        object.GetTransform().SetPosition(Cell(i));
        if (i == 0) {
            moved = &object.GetTransform();
        }
        switch (i % 3) {
            case 0:
                object.AddComponent<engine::physics3d::BoxCollider>().SetSize(glm::vec3(0.6F));
                break;
            case 1:
                object.AddComponent<engine::physics3d::SphereCollider>().SetRadius(0.35F);
                break;
            default: {
                auto& capsule = object.AddComponent<engine::physics3d::CapsuleCollider>();
                capsule.SetRadius(0.2F);
                capsule.SetHeight(0.8F);
                break;
            }
        }
    }
    engine.Step(1.0 / 60.0);
    std::vector<engine::physics3d::Collider*> found;
    long step = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        if constexpr (MoveOne) {
            moved->SetPosition(Nudged(step));
        }
        world.OverlapSphere(Probe(static_cast<int>(step % PROBE_COUNT)), PROBE_RADIUS, found);
        total += found.size();
        benchmark::DoNotOptimize(found.data());
        ++step;
    }
    if (total == 0) {
        state.SkipWithError("the probe found nothing");
    }
}

// Collects every object the probe touches, as a caller of Bullet would at the least.
class Collect final : public btCollisionWorld::ContactResultCallback {
public:
    explicit Collect(std::vector<const btCollisionObject*>& found) : found(found) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper* second, int, int) override {
        if (point.getDistance() <= 0.0F) {
            found.push_back(first->getCollisionObject());
            found.push_back(second->getCollisionObject());
        }
        return 0;
    }

private:
    std::vector<const btCollisionObject*>& found;
};

template <bool MoveOne>
void BulletContactTest(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < COLLIDER_COUNT; ++i) {
        switch (i % 3) {
            case 0: {
                auto box = std::make_unique<btBoxShape>(btVector3(0.3F, 0.3F, 0.3F));
                box->setMargin(0.0F);
                shapes.push_back(std::move(box));
                break;
            }
            case 1:
                shapes.push_back(std::make_unique<btSphereShape>(0.35F));
                break;
            default:
                shapes.push_back(std::make_unique<btCapsuleShape>(0.2F, 0.4F));
                break;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        const glm::vec3 at = Cell(i);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    std::vector<const btCollisionObject*> found;
    long step = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        if constexpr (MoveOne) {
            const glm::vec3 at = Nudged(step);
            objects[0]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
            world.updateSingleAabb(objects[0].get());
        }
        found.clear();
        btSphereShape ball(PROBE_RADIUS);
        btCollisionObject probe;
        probe.setCollisionShape(&ball);
        const glm::vec3 center = Probe(static_cast<int>(step % PROBE_COUNT));
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), {center.x, center.y, center.z}));
        Collect collect(found);
        world.contactTest(&probe, collect);
        total += found.size();
        benchmark::DoNotOptimize(found.data());
        ++step;
    }
    if (total == 0) {
        state.SkipWithError("the probe found nothing");
    }
}

}  // namespace

std::vector<bench::Comparison> OverlapSphereComparisons() {
    return {
        {{"WorldOverlapSphere", WorldOverlapSphere<false>},
         {"BulletContactTest", BulletContactTest<false>},
         "a sphere overlap among 200 colliders",
         1.3},
        {{"WorldOverlapSphereAfterAMove", WorldOverlapSphere<true>},
         {"BulletContactTestAfterAMove", BulletContactTest<true>},
         "the same after one collider moved",
         1.3},
    };
}
