#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/detail/TransformMemo.h"
#include "engine/reflect/Reflect.h"

class b2Body;

namespace engine::physics2d {

enum class BodyType2D {
    Dynamic,    // moved by forces, gravity and contacts
    Kinematic,  // moved only by its velocity; pushes dynamic bodies, is not pushed
    Static,     // never moves unless teleported
};

enum class ForceMode2D {
    Force,    // newtons (newton-metres for a torque), applied over the step
    Impulse,  // newton-seconds, applied at once
};

// A rigid body on its object: the colliders on the object and below it (down to another body)
// make its shape. Its transform follows it after each physics step; moving the transform by code
// teleports it before the next one.
//
// Every property can be set before the body exists in the world (content sets them while a scene
// loads) and at any time after; reading one while the body is in the world reads Box2D's value.
// Angles are degrees, angular speeds degrees per second. Values that are not finite are refused
// with a warning.
class Body2D final : public Component {
public:
    PIM_REFLECTABLE(Body2D);

    Body2D();
    ~Body2D() override;

    BodyType2D BodyType() const { return bodyType; }
    void SetBodyType(BodyType2D type);
    // Off: the body and its colliders take no part in the world (no contacts, no queries).
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);

    // On: the mass comes from the colliders' areas and densities. Off: Mass is used, the
    // rotational inertia scaled with it.
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool on);
    // Kilograms. Reads the mass in use (the colliders' when UseAutoMass is on).
    float Mass() const;
    void SetMass(float kilograms);
    // Local point (metres, the object's own frame) where gravity and forces act without turning
    // the body. Setting it keeps it there however the colliders change; ResetCenterOfMass goes
    // back to the colliders' centre.
    glm::vec2 CenterOfMass() const;
    void SetCenterOfMass(glm::vec2 local);
    void ResetCenterOfMass();
    glm::vec2 WorldCenterOfMass() const;
    // Rotational inertia about the centre of mass, kg m^2.
    float Inertia() const;

    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);
    // Linear and angular damping, per second.
    float LinearDrag() const { return linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool on);
    // Continuous collision against other moving bodies, for small fast bodies.
    bool Bullet() const { return bullet; }
    void SetBullet(bool on);

    // Metres per second.
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose in the world: metres, and degrees about z. Setting one teleports the body
    // and its transform.
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);

    // Sleep: a body at rest for a while stops being simulated until something touches it or
    // code wakes it.
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();
    bool AllowSleep() const { return allowSleep; }
    void SetAllowSleep(bool allow);

    // Forces (newtons, or newton-seconds as impulses) at the centre of mass, at a world point,
    // and torques (newton-metres). They wake the body; on a body that is not in the world or not
    // dynamic they do nothing.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Velocity of the body's material at a world point, metres per second.
    glm::vec2 GetPointVelocity(glm::vec2 worldPoint) const;
    // A world point in the body's frame and back.
    glm::vec2 GetPoint(glm::vec2 worldPoint) const;
    glm::vec2 GetRelativePoint(glm::vec2 localPoint) const;

    // Whether any of its colliders touches a collider on a layer in `layerMask`.
    bool IsTouchingLayers(std::uint32_t layerMask = ALL_LAYERS) const;

    // Box2D's body while the body is in the world, else null.
    b2Body* Box2DBody() const { return body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    friend class Joint2D;

    void Build(PhysicsWorld2D& into);
    void Unbuild();
    // Recomputes the mass from the colliders and the mass settings.
    void RefreshMass();
    void WritePose(glm::vec2 position, float radians);

    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    BodyType2D bodyType = BodyType2D::Dynamic;
    bool simulated = true;
    bool useAutoMass = false;
    bool freezeRotation = false;
    bool bullet = false;
    bool allowSleep = true;
    bool customCenter = false;
    float mass = 1.0F;
    float gravityScale = 1.0F;
    float linearDrag = 0.0F;
    float angularDrag = 0.05F;
    glm::vec2 velocity{0.0F, 0.0F};
    float angularVelocity = 0.0F;  // radians per second while not built
    glm::vec2 center{0.0F, 0.0F};
    // The transform's pose as it read after the last write, to tell code's moves from ours.
    glm::vec2 syncedPosition{0.0F, 0.0F};
    float syncedAngle = 0.0F;
    detail::TransformMemo seen;
};

}  // namespace engine::physics2d
