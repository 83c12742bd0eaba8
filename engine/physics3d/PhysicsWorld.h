#pragma once

// The 3D physics world over Bullet: the colliders of the loaded scenes and the queries on them.
//
// One is current at a time (Current): the last one made, until it is destroyed. It adds itself to
// the engine's systems when made and removes itself when destroyed; colliders that are enabled on
// active objects join it, whether they were enabled before it was made or after (a collider in
// an older world moves over). Without a world the queries of Physics.h find
// nothing; a collider's own Raycast, Bounds and ClosestPoint still answer.
//
// Queries see the scene as it is at the call: every collider whose object (or an ancestor) moved
// since the last query or step is brought up to date first, so a collider moved in Update is hit
// where it now is without waiting for a physics step. When nothing moved that costs one compare.
//
// Filtering: a collider takes part in a query when its object's layer bit is set in the mask and,
// for a trigger, when the query includes triggers. Filters are read at the call, so a layer
// changed a moment ago counts.
//
// Each physics step brings moved colliders up to date and steps the simulation; rigid bodies,
// joints and contact and trigger notifications join the world there. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/core/math/Ray.h"
#include "engine/physics3d/PhysicsTypes.h"

namespace engine {
class Engine;
}

namespace engine::physics3d {

class Collider;

struct PhysicsWorldSettings {
    // Metres per second squared, for the bodies that come with the world.
    glm::vec3 Gravity{0.0F, -9.81F, 0.0F};
};

class PhysicsWorld final : public IEngineSystem {
public:
    explicit PhysicsWorld(Engine& engine, PhysicsWorldSettings settings = {});
    // Lets go of every collider (they stay usable on their own) and leaves the engine.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    // The nearest collider the ray meets within `maxDistance` world units. A ray whose origin lies
    // inside a collider does not hit that collider from within. A ray with a zero direction hits
    // nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = UNLIMITED_DISTANCE,
                                      std::uint32_t layerMask = ALL_LAYERS,
                                      TriggerQuery triggers = TriggerQuery::Include);

    // Every collider that the ball of `radius` around `center` (world space) touches or overlaps,
    // each once, in the order in which the colliders joined the world (the order they were last
    // enabled, oldest first), so the same scene always gives the same list. By default over all
    // layers, triggers included. A negative radius finds nothing; radius 0 tests the point. The
    // pointers are for the length of the caller's frame (a Ref keeps one longer).
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layerMask = ALL_LAYERS,
                                         TriggerQuery triggers = TriggerQuery::Include);
    // The same into `found` (cleared first), for callers that query often.
    void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& found,
                       std::uint32_t layerMask = ALL_LAYERS,
                       TriggerQuery triggers = TriggerQuery::Include);

    // Brings every moved collider up to date now (queries and steps do this themselves).
    void SyncTransforms();

    // Colliders in the world now.
    std::size_t ColliderCount() const { return colliders.size(); }

    void PhysicsStep(double stepSeconds) override;

private:
    friend class Collider;
    struct Bullet;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Its shape was built again: the broadphase learns its new box.
    void Reshaped(Collider& collider);
    void UpdateBox(Collider& collider);
    // How far a ray must reach to pass every collider (Bullet's rays need an end point).
    float ReachFrom(const glm::vec3& origin) const;

    Engine& engine;
    std::unique_ptr<Bullet> bullet;
    std::vector<Collider*> colliders;
    std::uint64_t nextSerial = 1;
    std::uint64_t syncedAt = 0;
    bool synced = false;
};

}  // namespace engine::physics3d
