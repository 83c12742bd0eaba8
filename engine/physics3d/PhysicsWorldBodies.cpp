// The rigid bodies and spring joints of the 3D world, and the physics step. Index:
//   1. bodies joining and leaving; their settings
//   2. colliders joining and leaving bodies; the compound shape
//   3. the step: transforms in, drag, springs, Bullet, transforms out, contacts
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/PhysicsWorldParts.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/RigidbodyParts.h"
#include "engine/physics3d/SpringJoint.h"

namespace engine::physics3d {

namespace {

// Notes the transform and all its ancestors with the current change count, which is what
// MovedSince later checks. It has to run after the world's own writes to a transform, or those
// would look like moves made by code.
void RememberChain(detail::RigidbodyParts& parts, const Transform& transform) {
    parts.chain.clear();
    for (const Transform* at = &transform; at != nullptr; at = at->Parent()) {
        parts.chain.push_back(at);
    }
    parts.syncedAt = Transform::PoseChangeCount();
}

void PlaceBody(detail::RigidbodyParts& parts, const Transform& transform) {
    parts.writtenPosition = transform.Position();
    parts.writtenRotation = transform.Rotation();
    const btTransform pose(ToBullet(parts.writtenRotation), ToBullet(parts.writtenPosition));
    parts.body.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose. Setting both alike makes the placement a jump without speed.
    parts.body.setInterpolationWorldTransform(pose);
    RememberChain(parts, transform);
}

// The shape frame of a solid in its body's frame, from the local poses between them (exact, so
// a body that only moves never finds its solids moved against it).
btTransform RelativePose(const Collider& collider, const detail::ColliderBody& shape,
                         const Transform& bodyTransform) {
    // Climbs from the collider up to the body, applying each local scale, rotation and position,
    // and applies the body's own scale last. A centre of (0, 0.5, 0) on a child at (0, 1, 0) with
    // scale 2 becomes (0, 2, 0), and with a body scale of 3 it ends at (0, 6, 0). For a collider
    // on the body's own object the loop does nothing.
    glm::vec3 position = shape.localCenter;
    glm::quat rotation(1.0F, 0.0F, 0.0F, 0.0F);
    for (const Transform* at = &collider.GetTransform(); at != nullptr && at != &bodyTransform;
         at = at->Parent()) {
        position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
        rotation = at->LocalRotation() * rotation;
    }
    position *= bodyTransform.LossyScale();
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Bullet's factors hold back what forces do along a frozen axis, not the speed a body already
// has: that is taken out here.
void StopFrozenMotion(const Rigidbody& body, btRigidBody& rigid) {
    const btVector3 linear = rigid.getLinearFactor();
    const btVector3 angular = rigid.getAngularFactor();
    if (body.Constraints() != RigidbodyConstraints::None) {
        // The factors hold 0 for a frozen axis and 1 for a free one, so with Y frozen a velocity
        // of (3, -2, 1) becomes (3, 0, 1).
        rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
        rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
    }
}

// Compares exactly, without a tolerance. That works because unchanged local poses run through the
// same arithmetic in RelativePose and give the same bits.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Bodies

void PhysicsWorld::AddBody(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    if (parts.world == this) {
        return;
    }
    if (parts.world != nullptr) {
        parts.world->RemoveBody(body);
    }
    // Has to be set before the loop below, since NearestBody only accepts bodies whose world is
    // this one.
    parts.world = this;
    bodies.push_back(&body);
    PlaceBody(parts, body.GetTransform());
    // The colliders on its object and below (down to another body) make its shape.
    const std::vector<Collider*> present = colliders;
    // Walks a copy, because Attach ends pairs and the listeners it calls may change the world's
    // list. The NearestBody test leaves a collider with an inner body when one lies between; a
    // collider held by an outer body so far is taken over by Attach.
    for (Collider* collider : present) {
        if (collider->body->world == this && NearestBody(*collider) == &body) {
            Attach(*collider, body);
        }
    }
    // The body has no broadphase handle yet, so this only fills the compound; the settings follow
    // from RefreshBody below.
    RebuildCompound(body);
    bullet->world.addRigidBody(&parts.body, detail::GROUP_BODY, detail::MASK_BODY);
    // Must come after addRigidBody, which gives a dynamic body the world's gravity and would undo
    // useGravity being off.
    RefreshBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    if (parts.world != this) {
        return;
    }
    // Copied because Detach erases from both lists while the loop runs, and because the colliders
    // are needed again afterwards.
    std::vector<Collider*> held = parts.solids;
    held.insert(held.end(), parts.triggers.begin(), parts.triggers.end());
    for (Collider* collider : held) {
        Detach(*collider);
    }
    bullet->world.removeRigidBody(&parts.body);
    // Cleared before the second loop, so NearestBody passes over this body and finds the one above
    // it.
    parts.world = nullptr;
    std::erase(bodies, &body);
    // An outer body, if there is one, takes them on.
    for (Collider* collider : held) {
        // Exit listeners ran during Detach, so a collider may have left this world or found
        // another body by now.
        if (collider->body->world != this || collider->body->attached != nullptr) {
            continue;
        }
        if (Rigidbody* outer = NearestBody(*collider)) {
            Attach(*collider, *outer);
        }
    }
}

void PhysicsWorld::RejoinBody(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    bullet->world.removeRigidBody(&parts.body);
    // Refreshed twice on purpose. Bullet sorts a body as static or not when it is added, so flags
    // and mass must be right before that; adding then overwrites the gravity, which the second
    // call puts back.
    RefreshBody(body);
    bullet->world.addRigidBody(&parts.body, detail::GROUP_BODY, detail::MASK_BODY);
    RefreshBody(body);
    if (!body.kinematic) {
        parts.body.activate(true);
    }
}

// Writes every setting from scratch, so it can be called after any change and as often as needed.
// The order inside matters: mass before gravity, and factors before StopFrozenMotion.
void PhysicsWorld::RefreshBody(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    btRigidBody& rigid = parts.body;
    int flags = rigid.getCollisionFlags();
    if (body.kinematic) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass is Bullet's infinite mass: nothing can push the body. It is also kept from
        // falling asleep, so that its sweeps are always carried out.
        rigid.setMassProps(0.0F, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        // These flags were read at the top and may still hold the static bit from a time with zero
        // mass. setMassProps below clears that bit for a nonzero mass, so it has to come after
        // this line.
        rigid.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (parts.compound.getNumChildShapes() > 0) {
            parts.compound.calculateLocalInertia(body.mass, inertia);
        } else {
            // A body without colliders turns like a ball of half a metre.
            inertia.setValue(0.1F * body.mass, 0.1F * body.mass, 0.1F * body.mass);
        }
        rigid.setMassProps(body.mass, inertia);
        const int state = rigid.getActivationState();
        // Only the no-sleep state is undone when sleep is allowed, so a body already asleep stays
        // asleep through a refresh. The forced setter is needed because Bullet's plain one refuses
        // to leave DISABLE_DEACTIVATION.
        if (!body.allowSleep) {
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else if (state == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ACTIVE_TAG);
        }
    }
    rigid.updateInertiaTensor();
    // Gives 0 for a frozen axis and 1 for a free one: freezing X and Z positions makes the linear
    // factor (0, 1, 0).
    const auto freeAlong = [&](RigidbodyConstraints flag) {
        return HasConstraint(body.constraints, flag) ? 0.0F : 1.0F;
    };
    rigid.setLinearFactor(btVector3(freeAlong(RigidbodyConstraints::FreezePositionX),
                                    freeAlong(RigidbodyConstraints::FreezePositionY),
                                    freeAlong(RigidbodyConstraints::FreezePositionZ)));
    rigid.setAngularFactor(btVector3(freeAlong(RigidbodyConstraints::FreezeRotationX),
                                     freeAlong(RigidbodyConstraints::FreezeRotationY),
                                     freeAlong(RigidbodyConstraints::FreezeRotationZ)));
    StopFrozenMotion(body, rigid);
    // Bullet turns this acceleration into a force with the body's mass, so it must follow
    // setMassProps. Each body holds its own copy, which is why SetGravity has to refresh them all.
    const bool pulled = body.useGravity && !body.kinematic;
    rigid.setGravity(pulled ? ToBullet(settings.Gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Teleport(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    PlaceBody(parts, body.GetTransform());
    // Goals set before the teleport are dropped; otherwise the next step would carry a kinematic
    // body off to them.
    parts.movePosition.reset();
    parts.moveRotation.reset();
    if (!body.kinematic) {
        // A sleeping body would stay hanging at its new place even with nothing under it.
        parts.body.activate(true);
    }
    bullet->world.updateSingleAabb(&parts.body);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    // One NaN here would reach the velocity of every falling body at the next step.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Warning("3D gravity that is not finite is ignored");
        return;
    }
    // Stored before the loop, because RefreshBody reads it from the settings. Bullet's own copy
    // only serves bodies as they are added.
    settings.Gravity = gravity;
    bullet->world.setGravity(ToBullet(gravity));
    for (Rigidbody* body : bodies) {
        RefreshBody(*body);
        if (!body->kinematic) {
            body->parts->body.activate(true);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Colliders on bodies

Rigidbody* PhysicsWorld::NearestBody(const Collider& collider) const {
    for (const GameObject* at = &collider.GetGameObject(); at != nullptr; at = at->Parent()) {
        for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
            auto* body = dynamic_cast<Rigidbody*>(&at->GetComponentAt(i));
            // A body outside this world is passed over and the climb goes on, so disabling an
            // inner body lets an outer one be found. A body on the collider's own object comes
            // first.
            if (body != nullptr && body->parts->world == this) {
                return body;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider& collider, Rigidbody& body) {
    detail::ColliderBody& shape = *collider.body;
    if (shape.attached == &body) {
        return;
    }
    if (shape.attached != nullptr) {
        Detach(collider);
    }
    // It was fixed in place; what it touched so far ends here.
    EndPairsOf(collider);
    // Listeners called by EndPairsOf may have taken the collider or the body out of the world, so
    // both are checked again before anything is linked.
    if (shape.world != this || body.parts->world != this) {
        return;
    }
    shape.attached = &body;
    detail::RigidbodyParts& parts = *body.parts;
    // Triggers get a list of their own and stay out of the compound, so they add neither solid
    // shape nor inertia to the body.
    if (shape.trigger) {
        parts.triggers.push_back(&collider);
    } else if (shape.kind == Collider::LocalShape::Kind::TriangleMesh) {
        Log::Warning("a triangle mesh collider cannot be part of a rigid body; make it convex",
                     &collider);
    } else {
        parts.solids.push_back(&collider);
    }
    // Reads the attached field set above to choose the body groups, so it cannot run earlier.
    Regroup(collider);
    RebuildCompound(body);
}

void PhysicsWorld::Detach(Collider& collider) {
    detail::ColliderBody& shape = *collider.body;
    Rigidbody* owner = shape.attached;
    if (owner == nullptr) {
        return;
    }
    // Pairs end while the collider still names its owner, since the exits are also meant for the
    // body's object.
    EndPairsOf(collider);
    detail::RigidbodyParts& parts = *owner->parts;
    // Erasing from a list that does not hold the collider does nothing, so its kind need not be
    // checked.
    std::erase(parts.solids, &collider);
    std::erase(parts.triggers, &collider);
    shape.attached = nullptr;
    Regroup(collider);
    RebuildCompound(*owner);
}

void PhysicsWorld::RebuildCompound(Rigidbody& body) {
    detail::RigidbodyParts& parts = *body.parts;
    while (parts.compound.getNumChildShapes() > 0) {
        parts.compound.removeChildShapeByIndex(parts.compound.getNumChildShapes() - 1);
    }
    parts.childPoses.clear();
    // Keeps three sequences in step: solids[i], childPoses[i] and child i of the compound describe
    // the same collider. UpdateChildPose relies on this to find the child by its index.
    for (Collider* solid : parts.solids) {
        const detail::ColliderBody& shape = *solid->body;
        const btTransform pose = RelativePose(*solid, shape, body.GetTransform());
        parts.childPoses.push_back(pose);
        parts.compound.addChildShape(pose, shape.shape.get());
    }
    // Emptied only now that the old children are out of the compound, so nothing is let go while
    // the compound could still refer to it.
    parts.retiredShapes.clear();
    parts.retiredMeshes.clear();
    parts.compoundStale = false;
    // Without a handle the body is not in Bullet yet, as in AddBody, which refreshes it later.
    // Otherwise the new set of shapes changes the inertia and the box.
    if (parts.world == this && parts.body.getBroadphaseHandle() != nullptr) {
        RefreshBody(body);
        bullet->world.updateSingleAabb(&parts.body);
    }
}

void PhysicsWorld::UpdateChildPose(Collider& collider) {
    Rigidbody& body = *collider.body->attached;
    detail::RigidbodyParts& parts = *body.parts;
    const auto at = std::find(parts.solids.begin(), parts.solids.end(), &collider);
    if (at == parts.solids.end()) {
        return;
    }
    const auto i = static_cast<std::size_t>(at - parts.solids.begin());
    const btTransform pose = RelativePose(collider, *collider.body, body.GetTransform());
    // When a body moves, its colliders move along and each is synced, but against the body nothing
    // changed. Stopping here keeps a moving body from touching its compound every time.
    if (SamePose(pose, parts.childPoses[i])) {
        return;
    }
    parts.childPoses[i] = pose;
    // The last argument makes the compound work out its local bounds again, which the box update
    // below depends on.
    parts.compound.updateChildTransform(static_cast<int>(i), pose, true);
    if (parts.body.getBroadphaseHandle() != nullptr) {
        bullet->world.updateSingleAabb(&parts.body);
    }
}

// Joints get no Bullet object of their own. The world only lists them, and PhysicsStep calls Apply
// on each one before Bullet steps.
void PhysicsWorld::AddJoint(SpringJoint& joint) {
    if (joint.world == this) {
        return;
    }
    if (joint.world != nullptr) {
        joint.world->RemoveJoint(joint);
    }
    joint.world = this;
    joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(SpringJoint& joint) {
    if (joint.world != this) {
        return;
    }
    joint.world = nullptr;
    std::erase(joints, &joint);
}

// ---------------------------------------------------------------------------------------------
// 3. The step

void PhysicsWorld::PhysicsStep(const double stepSeconds) {
    const auto step = static_cast<float>(stepSeconds);
    // Colliders first, so that the child poses in the compounds are right before bodies are placed
    // and stepped.
    SyncTransforms();
    FollowTransforms(step);
    // A joint's force may wake a body or be refused; the list does not change meanwhile.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        joints[i]->Apply(step);
    }
    // With 0 as the largest number of substeps, Bullet makes one step of exactly this length
    // instead of splitting it into its own fixed ones. The caller decides the step size.
    bullet->world.stepSimulation(step, 0);
    WriteTransforms();
    CollectNotices();
    std::vector<Notice> delivering;
    // Callbacks can reach back into this world while notices are delivered, so the list being
    // walked is a local one that they cannot change.
    delivering.swap(contacts->notices);
    Deliver(delivering);
    delivering.clear();
    // Swapped back only if nothing was added during delivery; otherwise the new notices would be
    // exchanged for an empty list and lost.
    if (contacts->notices.empty()) {
        contacts->notices.swap(delivering);  // keeps the capacity for the next step
    }
}

void PhysicsWorld::FollowTransforms(const float stepSeconds) {
    for (Rigidbody* body : bodies) {
        detail::RigidbodyParts& parts = *body->parts;
        btRigidBody& rigid = parts.body;
        const Transform& transform = body->GetTransform();
        // Two tests, the cheap one first. An ancestor may have been touched without moving this
        // body, for instance there and back again, so the pose itself is compared before Bullet is
        // told anything.
        if (detail::MovedSince(parts.chain, parts.syncedAt)) {
            const glm::vec3 position = transform.Position();
            const glm::quat rotation = transform.Rotation();
            if (position != parts.writtenPosition || rotation != parts.writtenRotation) {
                const btTransform pose(ToBullet(rotation), ToBullet(position));
                if (body->kinematic) {
                    // The step sweeps it from where it was, so it pushes what is in the way.
                    rigid.setWorldTransform(pose);
                } else {
                    // Both poses are set, so the jump is not blended in from the old place. The
                    // velocity is left as it was, and the body is woken to react to its new
                    // surroundings.
                    rigid.setWorldTransform(pose);
                    rigid.setInterpolationWorldTransform(pose);
                    rigid.activate(true);
                }
                bullet->world.updateSingleAabb(&rigid);
                parts.writtenPosition = position;
                parts.writtenRotation = rotation;
            }
            // Done even when the pose proved equal, so the same change is not looked at again in
            // the next step.
            RememberChain(parts, transform);
        }
        if (body->kinematic && (parts.movePosition || parts.moveRotation)) {
            // A goal that was not given falls back to the current pose, which includes any move by
            // code taken over above: with only a rotation goal the body turns where it stands.
            const glm::vec3 position = parts.movePosition.value_or(parts.writtenPosition);
            const glm::quat rotation = parts.moveRotation.value_or(parts.writtenRotation);
            parts.movePosition.reset();
            parts.moveRotation.reset();
            // Only the world pose is set, so Bullet gets the speed from the gap: 0.1 units in a
            // step of 0.02 seconds is 5 units per second.
            rigid.setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
            bullet->world.updateSingleAabb(&rigid);
            // The transform goes to the goal now, as WriteTransforms leaves kinematic bodies out.
            // RememberChain below then keeps this write from counting as a move by code.
            body->GetTransform().SetPositionAndRotation(position, rotation);
            parts.writtenPosition = position;
            parts.writtenRotation = rotation;
            RememberChain(parts, transform);
        }
        if (!body->kinematic && rigid.isActive()) {
            StopFrozenMotion(*body, rigid);
            // Dividing can slow a body but never turn it round, however large the drag. With a
            // step of 0.02, a drag of 1 takes a speed of 10 to about 9.8, and a drag of 50 halves
            // it.
            if (body->drag > 0.0F) {
                rigid.setLinearVelocity(rigid.getLinearVelocity() /
                                        (1.0F + stepSeconds * body->drag));
            }
            if (body->angularDrag > 0.0F) {
                rigid.setAngularVelocity(rigid.getAngularVelocity() /
                                         (1.0F + stepSeconds * body->angularDrag));
            }
        }
        // Taken after drag but before the springs and the solver change the velocities, so the
        // values from before an impact remain available after the step.
        parts.velocityBefore = ToGlm(rigid.getLinearVelocity());
        parts.angularVelocityBefore = ToGlm(rigid.getAngularVelocity());
    }
}

void PhysicsWorld::WriteTransforms() {
    for (Rigidbody* body : bodies) {
        detail::RigidbodyParts& parts = *body->parts;
        btRigidBody& rigid = parts.body;
        // A kinematic body is led by its transform, not the other way round, and a sleeping body
        // has not moved.
        if (body->kinematic || !rigid.isActive()) {
            continue;
        }
        const btTransform& pose = rigid.getWorldTransform();
        const btQuaternion turn = pose.getRotation();
        if (!Finite(pose.getOrigin()) || !Finite(turn) || !Finite(rigid.getLinearVelocity()) ||
            !Finite(rigid.getAngularVelocity())) {
            // Absurd values (a huge force or velocity) broke the step: the body goes back to
            // where its transform last was, at rest, and the scene never sees NaN.
            Log::Warning("a 3D body's motion stopped being finite; it was put back at rest", body);
            const btTransform back(ToBullet(parts.writtenRotation),
                                   ToBullet(parts.writtenPosition));
            rigid.setWorldTransform(back);
            rigid.setInterpolationWorldTransform(back);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.clearForces();
            bullet->world.updateSingleAabb(&rigid);
            continue;
        }
        const glm::vec3 position = ToGlm(pose.getOrigin());
        // The rotation comes out of a matrix, and rounding can leave it slightly off unit length.
        const glm::quat rotation = glm::normalize(ToGlm(turn));
        // Skips the write when nothing changed, so a body that is awake but still does not make
        // SyncTransforms search the colliders again.
        if (position == parts.writtenPosition && rotation == parts.writtenRotation) {
            continue;
        }
        Transform& transform = body->GetTransform();
        // The body's colliders sit on or below this transform, so the next SyncTransforms sees the
        // move and brings their own objects along.
        transform.SetPositionAndRotation(position, rotation);
        // What the transform reads back, so a parent's scale or rounding is not taken for a move
        // by code.
        parts.writtenPosition = transform.Position();
        parts.writtenRotation = transform.Rotation();
        RememberChain(parts, transform);
    }
}

}  // namespace engine::physics3d
