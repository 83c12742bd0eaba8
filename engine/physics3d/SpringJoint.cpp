/*
 * Computes a spring and damper force between two anchors and puts it, equal and opposite, on the
 * bodies at the ends. Enabling the joint first fixes the connected anchor, if that is automatic,
 * then joins the current PhysicsWorld; disabling or destroying it takes it out again. Apply works
 * afresh from the anchors' present positions and velocities and keeps only lastForce, so a changed
 * setting counts from the next step. connectedBody and hadConnectedBody together tell an anchor in
 * the world from a body that is gone.
 */
#include "engine/physics3d/SpringJoint.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/PhysicsWorld.h"

namespace engine::physics3d {

PIM_REFLECT(SpringJoint, "engine.physics3d.SpringJoint",
            .Property("ConnectedBody", &SpringJoint::ConnectedBody, &SpringJoint::SetConnectedBody)
                .Property("Anchor", &SpringJoint::Anchor, &SpringJoint::SetAnchor)
                .Tooltip("metres, the object's frame")
                .Property("ConnectedAnchor", &SpringJoint::ConnectedAnchor,
                          &SpringJoint::SetConnectedAnchor)
                .Tooltip("metres, the connected body's frame (world space without one)")
                .Property("AutoConfigureConnectedAnchor",
                          &SpringJoint::AutoConfigureConnectedAnchor,
                          &SpringJoint::SetAutoConfigureConnectedAnchor)
                .Property("Spring", &SpringJoint::Spring, &SpringJoint::SetSpring)
                .Tooltip("newtons per metre")
                .Property("Damper", &SpringJoint::Damper, &SpringJoint::SetDamper)
                .Tooltip("newtons per metre per second")
                .Property("MinDistance", &SpringJoint::MinDistance, &SpringJoint::SetMinDistance)
                .Tooltip("metres")
                .Property("MaxDistance", &SpringJoint::MaxDistance, &SpringJoint::SetMaxDistance)
                .Tooltip("metres")
                .Method("SetConnectedBody", &SpringJoint::SetConnectedBody)
                .Method("SetSpring", &SpringJoint::SetSpring)
                .Method("SetDamper", &SpringJoint::SetDamper));

namespace {

// Stores `value` into `into` when it is finite and not negative; warns otherwise.
void SetAmount(float& into, const float value, const char* what, const SpringJoint* joint) {
    // The negated comparison refuses NaN along with negatives, since NaN compares false; infinity
    // is left to isfinite. A refused value leaves the field as it was.
    if (!(value >= 0.0F) || !std::isfinite(value)) {
        Log::Warning(
            std::string("a spring joint's ") + what + " must be 0 or more and finite; ignored",
            joint);
        return;
    }
    into = value;
}

}  // namespace

SpringJoint::SpringJoint() = default;

SpringJoint::~SpringJoint() {
    // A joint destroyed while still in a world must leave it, or the world could go on calling
    // Apply on a dead object.
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

void SpringJoint::OnEnable() {
    if (autoConfigure) {
        ConfigureConnectedAnchor();
    }
    if (PhysicsWorld* current = PhysicsWorld::Current()) {
        current->AddJoint(*this);
    }
}

void SpringJoint::OnDisable() {
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

void SpringJoint::SetConnectedBody(Ref<Rigidbody> body) {
    connectedBody = std::move(body);
    // Setting an empty handle clears the flag, which ties the spring to the world instead of
    // leaving it slack.
    hadConnectedBody = static_cast<bool>(connectedBody);
    if (autoConfigure && IsActiveAndEnabled()) {
        ConfigureConnectedAnchor();
    }
}

void SpringJoint::SetAnchor(const glm::vec3& local) {
    if (!Finite(local)) {
        Log::Warning("a spring joint's anchor that is not finite is ignored", this);
        return;
    }
    anchor = local;
}

void SpringJoint::SetConnectedAnchor(const glm::vec3& point) {
    if (!Finite(point)) {
        Log::Warning("a spring joint's connected anchor that is not finite is ignored", this);
        return;
    }
    connectedAnchor = point;
}

void SpringJoint::SetAutoConfigureConnectedAnchor(const bool on) {
    // Only the flag changes here; the anchor is next worked out when the joint is enabled or given
    // a connected body.
    autoConfigure = on;
}

void SpringJoint::SetSpring(const float newtonsPerMetre) {
    SetAmount(spring, newtonsPerMetre, "spring", this);
}

void SpringJoint::SetDamper(const float newtonsSecondsPerMetre) {
    SetAmount(damper, newtonsSecondsPerMetre, "damper", this);
}

void SpringJoint::SetMinDistance(const float metres) {
    SetAmount(minDistance, metres, "minimum distance", this);
}

void SpringJoint::SetMaxDistance(const float metres) {
    SetAmount(maxDistance, metres, "maximum distance", this);
}

glm::vec3 SpringJoint::AnchorWorld() const {
    return GetTransform().TransformPoint(anchor);
}

glm::vec3 SpringJoint::ConnectedAnchorWorld() const {
    if (const Rigidbody* other = connectedBody.Get()) {
        return other->GetTransform().TransformPoint(connectedAnchor);
    }
    return connectedAnchor;
}

void SpringJoint::ConfigureConnectedAnchor() {
    const glm::vec3 at = AnchorWorld();
    if (const Rigidbody* other = connectedBody.Get()) {
        // With the own anchor at (2, 1, 0) in the world and an unturned, unscaled body at (0, 1,
        // 0), this stores (2, 0, 0). When a body was set but is gone, neither branch runs and the
        // old anchor stays.
        connectedAnchor = other->GetTransform().InverseTransformPoint(at);
    } else if (!hadConnectedBody) {
        connectedAnchor = at;
    }
}

Rigidbody* SpringJoint::OwnBody() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    // A body outside the joint's world counts as no body, so that end becomes an anchor that does
    // not give way.
    return body != nullptr && body->World() == world ? body : nullptr;
}

void SpringJoint::Apply(const float stepSeconds) {
    static_cast<void>(stepSeconds);
    // Cleared first, so each early return below leaves LastForce at zero.
    lastForce = glm::vec3(0.0F);
    Rigidbody* other = connectedBody.Get();
    // A connected body that is gone leaves the spring slack, not tied to the world.
    if (other == nullptr && hadConnectedBody) {
        return;
    }
    if (other != nullptr && other->World() != world) {
        return;
    }
    Rigidbody* own = OwnBody();
    const glm::vec3 ownPoint = AnchorWorld();
    const glm::vec3 otherPoint = ConnectedAnchorWorld();
    const glm::vec3 apart = ownPoint - otherPoint;
    const float distance = glm::length(apart);
    // Anchors that coincide give no direction to divide out below; the negated test also stops a
    // NaN distance.
    if (!(distance > 1e-6F) || !std::isfinite(distance)) {
        return;
    }
    float stretch = 0.0F;
    // Stretch is positive beyond the maximum and negative below the minimum. With limits 1 and 3,
    // a distance of 5 gives 2, a distance of 0.5 gives -0.5, and 2 leaves the spring slack, damper
    // included.
    if (distance > maxDistance) {
        stretch = distance - maxDistance;
    } else if (distance < minDistance) {
        stretch = distance - minDistance;
    }
    if (stretch == 0.0F) {
        return;
    }
    // From the connected end towards the own one.
    const glm::vec3 along = apart / distance;
    // An end without a body counts as standing still, even when code is moving its transform.
    const glm::vec3 ownVelocity =
        own != nullptr ? own->GetPointVelocity(ownPoint) : glm::vec3(0.0F);
    const glm::vec3 otherVelocity =
        other != nullptr ? other->GetPointVelocity(otherPoint) : glm::vec3(0.0F);
    const glm::vec3 parting = ownVelocity - otherVelocity;
    // A spring of no length pulls the anchors together from any side, so its damper works on
    // their whole relative motion; a longer one damps only along itself, like a rope.
    const glm::vec3 damping =
        maxDistance == 0.0F ? damper * parting : damper * glm::dot(parting, along) * along;
    // This is the force on the connected end, so a positive stretch pulls it towards the own one.
    // With the default spring of 10, both limits 0 and resting anchors 3 metres apart, it is 30
    // newtons.
    lastForce = along * (spring * stretch) + damping;
    if (other != nullptr) {
        other->AddForceAtPosition(lastForce, otherPoint);
    }
    if (own != nullptr) {
        own->AddForceAtPosition(-lastForce, ownPoint);
    }
}

}  // namespace engine::physics3d
