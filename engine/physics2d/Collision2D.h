#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::physics2d {

class Body2D;
class Collider2D;

// One point where two colliders touch, seen from the collider that receives it.
struct ContactPoint2D {
    // World position of the point, metres.
    glm::vec2 Point{0.0F, 0.0F};
    // Unit normal of the contact, pointing from the other collider towards the receiving one.
    glm::vec2 Normal{0.0F, 0.0F};
    // Velocity of the other body at this point minus that of the receiving body, metres per
    // second. For an enter this is taken before the step resolves the contact, so a box falling
    // onto the floor reports the speed it hit with.
    glm::vec2 RelativeVelocity{0.0F, 0.0F};
    // Distance between the surfaces, metres; negative when they overlap.
    float Separation = 0.0F;
    // Impulse along the normal that the step applied here, newton-seconds (0 in an enter).
    float NormalImpulse = 0.0F;
};

// A collision between two non-trigger colliders, as one of the two objects receives it (in
// OnCollisionEnter2D, OnCollisionStay2D and OnCollisionExit2D). It is a value: copying it is
// safe, and its references read empty once their targets are destroyed.
class Collision2D {
public:
    // The receiving side's collider and body (the body is empty for a collider without one).
    Collider2D* OwnCollider() const { return ownCollider.Get(); }
    Body2D* OwnBody() const { return ownBody.Get(); }
    // The other side: its collider, the body it is attached to, and that collider's object.
    Collider2D* Collider() const { return otherCollider.Get(); }
    Body2D* Body() const { return otherBody.Get(); }
    GameObject* GetGameObject() const;

    // The contact points (none in an exit).
    const std::vector<ContactPoint2D>& Contacts() const { return contacts; }
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // The other body's velocity minus the receiving body's, metres per second (taken before the
    // step's solve for an enter, after it otherwise).
    glm::vec2 RelativeVelocity() const { return relativeVelocity; }

private:
    friend class PhysicsWorld2D;

    Ref<Collider2D> ownCollider;
    Ref<Body2D> ownBody;
    Ref<Collider2D> otherCollider;
    Ref<Body2D> otherBody;
    std::vector<ContactPoint2D> contacts;
    glm::vec2 relativeVelocity{0.0F, 0.0F};
};

}  // namespace engine::physics2d
