#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::physics3d {

class Collider;
class Rigidbody;

// One point where two colliders touch, seen from the collider that receives it.
struct ContactPoint {
    // World position of the point.
    glm::vec3 Point{0.0F};
    // Unit normal of the contact, pointing from the other collider towards the receiving one.
    glm::vec3 Normal{0.0F};
    // Distance between the surfaces, metres; negative when they overlap.
    float Separation = 0.0F;
    // Impulse along the normal that the step applied here, newton-seconds.
    float NormalImpulse = 0.0F;
};

// A collision between two solid colliders, at least one on a rigid body that is not kinematic,
// as one of the two objects receives it (in OnCollisionEnter, OnCollisionStay and
// OnCollisionExit). It is a value: copying it is safe, and its references read empty once their
// targets are destroyed.
class Collision {
public:
    // The receiving side's collider and body (the body is empty for a collider without one).
    Collider* OwnCollider() const { return ownCollider.Get(); }
    Rigidbody* OwnBody() const { return ownBody.Get(); }
    // The other side: its collider, the body it belongs to, and that collider's object.
    Collider* GetCollider() const { return otherCollider.Get(); }
    Rigidbody* GetRigidbody() const { return otherBody.Get(); }
    GameObject* GetGameObject() const;

    // The contact points (none in an exit).
    const std::vector<ContactPoint>& Contacts() const { return contacts; }
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // The other body's velocity minus the receiving body's, metres per second: taken before the
    // step for an enter, so a box falling onto the floor reports the speed it hit with; after
    // the step otherwise.
    glm::vec3 RelativeVelocity() const { return relativeVelocity; }
    // The sum of the contacts' normal impulses, newton-seconds.
    float Impulse() const;

private:
    friend class PhysicsWorld;

    Ref<Collider> ownCollider;
    Ref<Rigidbody> ownBody;
    Ref<Collider> otherCollider;
    Ref<Rigidbody> otherBody;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0F};
};

}  // namespace engine::physics3d
