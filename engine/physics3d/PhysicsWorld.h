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
// Each physics step, in order:
//   1. moved colliders are brought up to date;
//   2. every rigid body whose transform was moved by code since the last step follows it (a
//      dynamic body is teleported there; a kinematic one sweeps there during the step, and so do
//      the goals of MovePosition and MoveRotation); drag slows the dynamic bodies;
//   3. spring joints put their forces on their bodies;
//   4. Bullet steps;
//   5. the transform of every awake dynamic body follows its body;
//   6. contact notifications are delivered to the active and enabled components of both objects
//      that override the hook (and to the object of each collider's body when that is another
//      one): an enter for a pair of colliders that began touching in the step, a stay for every
//      pair that touched before it and still does, an exit for a pair that stopped. A collision
//      needs a body that is not kinematic on one side; a trigger needs a body on one side. The
//      notices are gathered first and delivered after, so a callback may add, move, disable or
//      destroy anything; a component destroyed by an earlier callback is not called, and a pair
//      that a callback ended is told nothing more of this step.
// When a collider is disabled or destroyed, or leaves its body or joins one, the pairs it was in
// end and their exits are delivered at once, while both sides still exist, and only to a side
// that heard the enter. A pair whose objects have no component that would hear it makes no
// notice (a listener added later hears its stays and its exit).
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/core/math/Ray.h"
#include "engine/physics3d/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace engine {
class Engine;
}

namespace engine::physics3d {

class Collider;
class Rigidbody;
class SpringJoint;
namespace detail {
struct ContactPair;
struct ContactNotice;
class ContactBook;
}  // namespace detail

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

    // Colliders, rigid bodies and spring joints in the world now.
    std::size_t ColliderCount() const { return colliders.size(); }
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t JointCount() const { return joints.size(); }
    // Pairs of colliders touching after the last step (or since changed).
    std::size_t TouchingPairCount() const;

    // Metres per second squared; a new gravity wakes every dynamic body.
    glm::vec3 Gravity() const { return settings.Gravity; }
    void SetGravity(const glm::vec3& gravity);

    void PhysicsStep(double stepSeconds) override;

    // Bullet's world, for benchmarks that compare with it; game code has no use for it.
    btDiscreteDynamicsWorld& BulletWorld();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class SpringJoint;
    struct Bullet;
    using Notice = detail::ContactNotice;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Its shape was built again: the broadphase learns its new box.
    void Reshaped(Collider& collider);
    void UpdateBox(Collider& collider);
    // How far a ray must reach to pass every collider (Bullet's rays need an end point).
    float ReachFrom(const glm::vec3& origin) const;
    // Puts the collider's object into the broadphase group its kind and body give it.
    void Regroup(Collider& collider);

    // Bodies (PhysicsWorldBodies.cpp).
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Takes the body out of Bullet and back, after a change Bullet sorts bodies by.
    void RejoinBody(Rigidbody& body);
    // Writes the body's settings into Bullet again (mass, gravity, constraints, sleep).
    void RefreshBody(Rigidbody& body);
    // The body goes where its transform is, at once, without sweeping.
    void Teleport(Rigidbody& body);
    // The nearest body on the collider's object or above it that is in this world, or null.
    Rigidbody* NearestBody(const Collider& collider) const;
    void Attach(Collider& collider, Rigidbody& body);
    void Detach(Collider& collider);
    void RebuildCompound(Rigidbody& body);
    // A solid of a body moved against it: its place in the compound follows.
    void UpdateChildPose(Collider& collider);
    void FollowTransforms(float stepSeconds);
    void WriteTransforms();
    void AddJoint(SpringJoint& joint);
    void RemoveJoint(SpringJoint& joint);

    // Contacts (PhysicsWorldContacts.cpp).
    void CollectNotices();
    void Deliver(std::vector<Notice>& notices);
    void DeliverOne(const Notice& notice);
    // Ends every pair of `collider` now and delivers the exits.
    void EndPairsOf(const Collider& collider);

    Engine& engine;
    PhysicsWorldSettings settings;
    std::unique_ptr<Bullet> bullet;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<SpringJoint*> joints;
    std::unique_ptr<detail::ContactBook> contacts;
    std::uint64_t nextSerial = 1;
    std::uint64_t syncedAt = 0;
    bool synced = false;
};

}  // namespace engine::physics3d
