#pragma once

// A 3D rigid body on its object: the solid colliders on the object and below it (down to another
// body) make its shape; trigger colliders there move with it. Its transform follows it after each
// physics step; moving the transform by code teleports it before the next one (a kinematic body
// moved that way sweeps there, pushing dynamic bodies on its way).
//
// Every property can be set before the body is in a world (content sets them while a scene
// loads) and at any time after. Values that are not finite, and negative masses or drags, are
// refused with a warning. Angular velocities are radians per second, world space; forces newtons.
//
// The body's centre of mass is its object's origin. A mesh collider takes part in a body's shape
// only as a convex hull (MeshCollider's Convex); a triangle mesh on a body is left out with a
// warning.
//
// Content: "engine.physics3d.Rigidbody" with "Mass", "IsKinematic", "UseGravity", "Drag",
// "AngularDrag", "Constraints" (the flag names below, or their sum as a number: 84 freezes the
// vertical position and the turns about x and z), "Velocity", "AngularVelocity" and
// "AllowSleep".

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics3d {

class PhysicsWorld;
class Collider;
namespace detail {
struct RigidbodyParts;
}

// Axes a body may not move along or turn about, world space. The values are the ones scenes
// write as numbers.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
               static_cast<std::uint32_t>(flag) &&
           flag != RigidbodyConstraints::None;
}

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // metres per second squared, over the step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody final : public Component {
public:
    PIM_REFLECTABLE(Rigidbody);

    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; must be positive.
    float Mass() const { return mass; }
    void SetMass(float kilograms);
    // A kinematic body is moved only by its transform (or MovePosition and MoveRotation); it
    // pushes dynamic bodies and is not pushed, takes no forces and no gravity.
    bool IsKinematic() const { return kinematic; }
    void SetIsKinematic(bool on);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool on);
    // Linear and angular drag, per second: each step the velocity is divided by
    // (1 + step length x drag).
    float Drag() const { return drag; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints frozen);
    // Frozen rotation about x, y or z (the flags of Constraints), for code that keeps a body's
    // turn itself.
    bool FreezesRotationAbout(int axis) const;

    // Metres per second, world space. Setting a velocity wakes the body.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Velocity of the body's material at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // The body's pose in the world. Setting one teleports the body and its transform at once.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    // For a kinematic body: moves there during the next step, so what it meets on the way is
    // pushed. A dynamic body is teleported.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Forces at the centre of mass and at a world point, and torques (newton-metres about world
    // axes; per ForceMode, as for forces). They wake the body; a kinematic body and a body out of
    // the world ignore them. Forces apply during the next step and are then spent.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Sleep: a body at rest for a while stops being simulated until something touches it, a
    // force or velocity reaches it, or code wakes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool AllowSleep() const { return allowSleep; }
    void SetAllowSleep(bool allow);

    // The world it is in, or null.
    PhysicsWorld* World() const;
    // The colliders that make its shape now (solid, then triggers), in the order they joined.
    std::size_t ColliderCount() const;

    // The Bullet side, for the module's own sources (RigidbodyParts.h).
    detail::RigidbodyParts& Parts() const { return *parts; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class SpringJoint;

    float mass = 1.0F;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0F;
    float angularDrag = 0.05F;
    bool allowSleep = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    std::unique_ptr<detail::RigidbodyParts> parts;
};

}  // namespace engine::physics3d
