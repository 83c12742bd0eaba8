/*
 * Builds and tears down the Bullet world, keeps the list of colliders in it, and answers ray and
 * ball queries on them. A collider enters through Add, which gives it a serial number and a place
 * in the broadphase, and goes on to Attach when a body sits on its object or above it. Both
 * queries first run SyncTransforms, then hand Bullet a callback whose QueryFilter decides from the
 * broadphase proxy what takes part. The lists are shared with the body code, and exits delivered
 * while a collider leaves can call back into this class.
 */
#include "engine/physics3d/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/PhysicsWorldParts.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"

namespace engine::physics3d {

namespace {

// Not an owner. Each constructor overwrites it, and a destructor clears it only when it still
// names that world, so destroying an older world leaves the newer one current. Destroying the
// newest leaves null, even if an older world still exists.
PhysicsWorld* current = nullptr;

// Contacts deeper than this count as touching: Bullet reports exact touches with a rounding
// error either way, and a ball that only grazes a face still counts.
constexpr btScalar TOUCH_TOLERANCE = 1e-4F;

// The test shared by both queries. It runs on the broadphase proxy, before Bullet does any exact
// shape test, and reads the trigger flag and the layer afresh each time. With a mask of 4 only bit
// 2 is set, so only colliders on layer 2 pass.
struct QueryFilter {
    std::uint32_t layerMask = ALL_LAYERS;
    TriggerQuery triggers = TriggerQuery::Include;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        // Bullet's collision world stores the collision object itself as the proxy's client
        // object, which makes this cast valid.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* collider = ColliderOf(object);
        if (collider == nullptr) {
            return false;
        }
        if (collider->IsTrigger && triggers == TriggerQuery::Ignore) {
            return false;
        }
        return collider->GetGameObject().InLayerMask(layerMask);
    }
};

class FilteredRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    FilteredRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), filter(filter) {
        // Triangles met from behind are skipped, so a ray that starts inside a triangle mesh does
        // not hit its inner side.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's own group and mask test altogether, so the broadphase groups given in Add
    // and Regroup have no say in queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

private:
    QueryFilter filter;
};

// Collects the colliders that touch the probe; one may be reported once per contact point.
class FilteredOverlap final : public btCollisionWorld::ContactResultCallback {
public:
    FilteredOverlap(const QueryFilter& filter, std::vector<Collider*>& found)
        : filter(filter), found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper* second, int, int) override {
        // Bullet's distance is negative where the shapes overlap and positive across a gap: -0.2
        // and 0.00005 count as touching, 0.001 does not.
        if (point.getDistance() > TOUCH_TOLERANCE) {
            return 0;
        }
        // One side is the query's own ball, which belongs to no collider.
        for (const btCollisionObjectWrapper* side : {first, second}) {
            if (Collider* collider = ColliderOf(side->getCollisionObject())) {
                found.push_back(collider);
            }
        }
        return 0;
    }

private:
    QueryFilter filter;
    std::vector<Collider*>& found;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldSettings settings)
    : engine(engine),
      settings(settings),
      bullet(std::make_unique<Bullet>()),
      contacts(std::make_unique<detail::ContactBook>()) {
    bullet->world.setGravity(ToBullet(settings.Gravity));
    // Colliders update their own boxes when they move; the step need not visit them all (it
    // still updates the boxes of moving bodies).
    bullet->world.setForceUpdateAllAabbs(false);
    current = this;
    engine.AddSystem(*this);
    // Colliders go in before bodies because AddBody picks its shapes from the colliders already
    // listed. No body is in this world yet, so Add finds none to attach to here.
    for (Collider* collider : FindObjectsOfType<Collider>(IncludeInactive::No)) {
        if (collider->IsActiveAndEnabled()) {
            Add(*collider);
        }
    }
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>(IncludeInactive::No)) {
        if (body->IsActiveAndEnabled()) {
            AddBody(*body);
        }
    }
    for (SpringJoint* joint : FindObjectsOfType<SpringJoint>(IncludeInactive::No)) {
        if (joint->IsActiveAndEnabled()) {
            AddJoint(*joint);
        }
    }
}

// Unhooks joints, then bodies, then colliders by writing their fields directly. RemoveBody and
// Remove would end pairs, deliver exits and hand colliders to outer bodies on the way.
PhysicsWorld::~PhysicsWorld() {
    engine.RemoveSystem(*this);
    // Everything lets go quietly: no exits are sent from a world on its way out.
    for (SpringJoint* joint : joints) {
        joint->world = nullptr;
    }
    joints.clear();
    for (Rigidbody* body : bodies) {
        detail::RigidbodyParts& parts = *body->parts;
        bullet->world.removeRigidBody(&parts.body);
        for (Collider* collider : parts.solids) {
            collider->body->attached = nullptr;
        }
        for (Collider* collider : parts.triggers) {
            collider->body->attached = nullptr;
        }
        // The compound refers to shapes that the colliders own, and it lives on with its Rigidbody
        // after this world, so it must not keep them. Taking the last child each time leaves the
        // other indices alone.
        while (parts.compound.getNumChildShapes() > 0) {
            parts.compound.removeChildShapeByIndex(parts.compound.getNumChildShapes() - 1);
        }
        parts.solids.clear();
        parts.triggers.clear();
        parts.childPoses.clear();
        parts.retiredShapes.clear();
        parts.retiredMeshes.clear();
        parts.world = nullptr;
    }
    bodies.clear();
    for (Collider* collider : colliders) {
        bullet->world.removeCollisionObject(&collider->body->object);
        collider->body->world = nullptr;
        collider->body->attached = nullptr;
    }
    colliders.clear();
    if (current == this) {
        current = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return bullet->world;
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

void PhysicsWorld::Add(Collider& collider) {
    detail::ColliderBody& body = *collider.body;
    if (body.world == this) {
        return;
    }
    // A Bullet object lives in one world at a time: a newer world takes it from the older one.
    if (body.world != nullptr) {
        body.world->Remove(collider);
    }
    // Shape and pose must be current before addCollisionObject below, which computes the
    // broadphase box from them.
    collider.Sync();
    body.world = this;
    // Serials only grow, so a collider that leaves and joins again sorts after those that stayed.
    // OverlapSphere orders its results by this number.
    body.serial = nextSerial++;
    body.trigger = collider.IsTrigger;
    body.attached = nullptr;
    // A trigger's contacts are found but never resolved.
    int flags = body.object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.object.setCollisionFlags(flags);
    body.group = body.trigger ? detail::GROUP_TRIGGER : detail::GROUP_FIXED;
    body.mask = body.trigger ? detail::MASK_TRIGGER : detail::MASK_FIXED;
    colliders.push_back(&collider);
    bullet->world.addCollisionObject(&body.object, body.group, body.mask);
    // It has joined as a fixed collider or a free trigger; Attach moves it to the body groups if a
    // body is found.
    if (Rigidbody* owner = NearestBody(collider)) {
        Attach(collider, *owner);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    detail::ColliderBody& body = *collider.body;
    if (body.world != this) {
        return;
    }
    // Detach ends the pairs itself, so on either path the exits go out while the collider is still
    // in the world.
    if (body.attached != nullptr) {
        Detach(collider);
    } else {
        EndPairsOf(collider);
    }
    // An exit's listener may have taken it out already.
    if (body.world != this) {
        return;
    }
    bullet->world.removeCollisionObject(&body.object);
    body.world = nullptr;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &collider), colliders.end());
}

void PhysicsWorld::Regroup(Collider& collider) {
    detail::ColliderBody& body = *collider.body;
    if (body.attached != nullptr) {
        body.group = body.trigger ? detail::GROUP_BODY_TRIGGER : detail::GROUP_PASSENGER;
        body.mask = body.trigger ? detail::MASK_BODY_TRIGGER : detail::MASK_PASSENGER;
    } else {
        body.group = body.trigger ? detail::GROUP_TRIGGER : detail::GROUP_FIXED;
        body.mask = body.trigger ? detail::MASK_TRIGGER : detail::MASK_FIXED;
    }
    // Bullet takes the group and mask only when an object is added, so a change means leaving and
    // joining again. The serial and the place in the list stay the same.
    bullet->world.removeCollisionObject(&body.object);
    bullet->world.addCollisionObject(&body.object, body.group, body.mask);
}

void PhysicsWorld::Reshaped(Collider& collider) {
    // A new shape may be of another kind, which the broadphase proxy caches: join afresh, keeping
    // the place in the order.
    detail::ColliderBody& body = *collider.body;
    bullet->world.removeCollisionObject(&body.object);
    bullet->world.addCollisionObject(&body.object, body.group, body.mask);
    // The compound still refers to the old shape until it is rebuilt.
    if (body.attached != nullptr) {
        RebuildCompound(*body.attached);
    }
}

void PhysicsWorld::UpdateBox(Collider& collider) {
    // Needed because the constructor turned off Bullet's own refresh of every box: without it a
    // moved collider would be looked for at its old place.
    bullet->world.updateSingleAabb(&collider.body->object);
    // A trigger is never a child of the compound, so it has no child pose to follow.
    if (collider.body->attached != nullptr && !collider.body->trigger) {
        UpdateChildPose(collider);
    }
}

void PhysicsWorld::SyncTransforms() {
    // Any transform's move raises this count. It is read before the loop and stored after it, so a
    // move made during the loop makes the next call look again. The flag covers the first call,
    // when a count of 0 would equal the initial syncedAt.
    const std::uint64_t count = Transform::PoseChangeCount();
    if (synced && count == syncedAt) {
        return;
    }
    // The cheap test first: most colliders did not move, and a frame that moves one of two
    // hundred should not pay two hundred full syncs.
    for (Collider* collider : colliders) {
        const detail::ColliderBody& body = *collider->body;
        if (body.shapeStale || detail::MovedSince(body.chain, body.syncedAt)) {
            collider->Sync();
        }
    }
    synced = true;
    syncedAt = count;
}

// Takes, per axis, the larger distance from the origin to either side of the box around
// everything, then the length of that vector plus a margin of 1. For a box from (-10, 0, -10) to
// (10, 5, 10) and an origin of (0, 20, 0) that is (10, 20, 10), about 24.5, so the reach is about
// 25.5.
float PhysicsWorld::ReachFrom(const glm::vec3& origin) const {
    btVector3 low;
    btVector3 high;
    bullet->broadphase.getBroadphaseAabb(low, high);
    const glm::vec3 far = glm::max(glm::abs(ToGlm(low) - origin), glm::abs(ToGlm(high) - origin));
    return glm::length(far) + 1.0F;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, const float maxDistance,
                                                const std::uint32_t layerMask,
                                                const TriggerQuery triggers) {
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (!(maxDistance > 0.0F) || ray.Direction() == glm::vec3(0.0F) || colliders.empty()) {
        return std::nullopt;
    }
    SyncTransforms();
    // The default distance is infinite, and an infinite end point would spoil Bullet's arithmetic;
    // the smaller of the two is always usable as an end.
    const float reach = std::min(maxDistance, ReachFrom(ray.Origin()));
    const btVector3 from = ToBullet(ray.Origin());
    const btVector3 to = ToBullet(ray.GetPoint(reach));
    FilteredRay result(from, to, QueryFilter{layerMask, triggers});
    bullet->world.rayTest(from, to, result);
    if (!result.hasHit()) {
        return std::nullopt;
    }
    return HitAlong(ray, reach, result, ColliderOf(result.m_collisionObject));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, const float radius,
                                                   const std::uint32_t layerMask,
                                                   const TriggerQuery triggers) {
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, layerMask, triggers);
    return found;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, const float radius,
                                 std::vector<Collider*>& found, const std::uint32_t layerMask,
                                 const TriggerQuery triggers) {
    found.clear();
    // The negated comparison also catches NaN, and the second test catches infinity.
    if (!(radius >= 0.0F) || !std::isfinite(radius) || colliders.empty()) {
        return;
    }
    SyncTransforms();
    btSphereShape ball(radius);
    // The probe lives on the stack and is never added to the world; contactTest only compares it
    // with what is there.
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(ToBullet(center));
    probe.setWorldTransform(pose);
    FilteredOverlap result(QueryFilter{layerMask, triggers}, found);
    bullet->world.contactTest(&probe, result);
    // Sorting by serial brings repeats of one collider together, which std::unique needs: serials
    // 3, 1, 3 become 1, 3, 3 and then 1, 3. Sorting by address would give an order that changes
    // between runs.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
        return a->body->serial < b->body->serial;
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace engine::physics3d
