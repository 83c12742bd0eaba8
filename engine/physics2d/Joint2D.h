#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Body2D.h"
#include "engine/reflect/Reflect.h"

class b2Joint;
class b2Body;
class b2World;

namespace engine::physics2d {

// Where a hinge or slider stands against its limits. Computed from the joint's angle or
// translation each time it is read: at a limit means within Box2D's tolerance of it (2 degrees,
// 5 millimetres).
enum class JointLimitState2D {
    Inactive,     // limits off, or between them
    LowerLimit,   // at or below the lower limit
    UpperLimit,   // at or above the upper limit
    EqualLimits,  // the limits are (nearly) equal
};

// A motor: the speed it drives at and the most torque (or, for a slider, force) it may use.
struct JointMotor2D {
    PIM_REFLECTABLE(JointMotor2D);
    // Degrees per second (hinge, wheel) or metres per second (slider).
    float MotorSpeed = 0.0F;
    // Newton-metres (hinge, wheel) or newtons (slider).
    float MaxMotorTorque = 10000.0F;
};

// Lower and upper limit: degrees for a hinge, metres for a slider.
struct JointLimits2D {
    PIM_REFLECTABLE(JointLimits2D);
    float Min = 0.0F;
    float Max = 0.0F;
};

// A wheel's spring along its suspension axis.
struct JointSuspension2D {
    PIM_REFLECTABLE(JointSuspension2D);
    float DampingRatio = 0.7F;
    // Hertz; 0 is a rigid axle.
    float Frequency = 2.0F;
    // Degrees: the axis the wheel moves along, in the body's frame (90: straight up).
    float Angle = 90.0F;
};

// The base of the joints: it binds the body on its own object (it needs one) to ConnectedBody,
// or to the world when that is empty. Anchor is in the own body's frame; ConnectedAnchor in the
// connected body's frame (the world's when there is none), and with
// AutoConfigureConnectedAnchor it is taken from Anchor's world position when the joint is built.
//
// A joint is built when it is enabled and both bodies are in the world, else at the first
// physics step when they are. Changing a body, an anchor or EnableCollision rebuilds it; motors,
// limits and springs are written straight through. A joint whose connected body is destroyed is
// gone until ConnectedBody is set again.
//
// Angles, translations and motors describe the connected body moving against the own one. A
// joint without a connected body holds its own body to the world, and then they describe the own
// body moving against the world: a hinge on a lever turns it counter-clockwise at a positive motor
// speed and its angle is the lever's turn, a slider on a lift raises it towards its upper limit.
class Joint2D : public Component {
public:
    PIM_REFLECTABLE(Joint2D);

    Joint2D();
    ~Joint2D() override;

    Body2D* AttachedBody() const;
    const Ref<Body2D>& ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Ref<Body2D> body);
    glm::vec2 Anchor() const { return anchor; }
    void SetAnchor(glm::vec2 local);
    glm::vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(glm::vec2 local);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two bodies still collide with each other.
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool on);

    // The anchors in the world now (the connected one from ConnectedAnchor).
    glm::vec2 AnchorWorld() const;
    glm::vec2 ConnectedAnchorWorld() const;
    // Whether the joint is in the world.
    bool IsBuilt() const { return joint != nullptr; }
    // Force the joint applies to hold the moving body (the connected one, or the own body when
    // it is held to the world) at its anchor, newtons, during the last step.
    glm::vec2 ReactionForce() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Creates Box2D's joint between the base `a` and the moving body `b`, with the anchors in
    // their frames: `a` is the own body and `b` the connected one, or `a` the world and `b` the
    // own body for a joint held to the world (BaseTurn then gives the own body's turn against the
    // world, radians, for axes that Angle gives in the own body's frame).
    virtual b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                            glm::vec2 localAnchorB) = 0;
    // False for a joint whose Create ties the own body to the world itself.
    virtual bool WorldIsBase() const { return true; }
    float BaseTurn() const { return baseTurn; }
    // Writes values that depend on the bodies' masses (springs) again; each physics step.
    virtual void Refresh() {}
    // Rebuilds the joint when it is in the world (after a change Box2D cannot take in place).
    void RebuildIfBuilt();
    // The world's own static body, which joints without a connected body hold on to.
    b2Body* Ground() const { return world != nullptr ? world->GroundBody() : nullptr; }

    b2Joint* joint = nullptr;
    PhysicsWorld2D* world = nullptr;

private:
    friend class PhysicsWorld2D;

    // True when built (or already built).
    bool TryBuild();
    void Unbuild();

    Ref<Body2D> connectedBody;
    bool hadConnectedBody = false;
    glm::vec2 anchor{0.0F, 0.0F};
    glm::vec2 connectedAnchor{0.0F, 0.0F};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    // Built with the world as its base and the own body as its moving one.
    bool heldToWorld = false;
    float baseTurn = 0.0F;
};

// Two bodies turning about one point, with a motor and angle limits (degrees).
class HingeJoint2D final : public Joint2D {
public:
    PIM_REFLECTABLE(HingeJoint2D);

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    const JointMotor2D& Motor() const { return motor; }
    void SetMotor(JointMotor2D motor);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    const JointLimits2D& Limits() const { return limits; }
    void SetLimits(JointLimits2D limits);

    // The moving body's angle relative to its base (the connected body's against the own one's,
    // or the own body's against the world's), less the angle between them when the joint was
    // built: degrees, and degrees per second, counter-clockwise positive.
    float JointAngle() const;
    float JointSpeed() const;
    float ReferenceAngle() const;
    JointLimitState2D LimitState() const;

protected:
    b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                    glm::vec2 localAnchorB) override;

private:
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointLimits2D limits;
};

// A wheel on the connected body: it turns freely (or by its motor) and rides a spring along the
// suspension axis of the own body.
class WheelJoint2D final : public Joint2D {
public:
    PIM_REFLECTABLE(WheelJoint2D);

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    const JointMotor2D& Motor() const { return motor; }
    void SetMotor(JointMotor2D motor);
    const JointSuspension2D& Suspension() const { return suspension; }
    void SetSuspension(JointSuspension2D suspension);

    // The wheel's turning speed relative to the own body, degrees per second; its travel along
    // the suspension axis, metres, and the speed of that travel.
    float JointSpeed() const;
    float JointTranslation() const;
    float JointLinearSpeed() const;

protected:
    b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                    glm::vec2 localAnchorB) override;
    void Refresh() override;

private:
    bool useMotor = false;
    JointMotor2D motor;
    JointSuspension2D suspension;
};

// The connected body slides along an axis of the own body (Angle, degrees in the own body's
// frame), with a motor (metres per second, newtons) and limits (metres).
class SliderJoint2D final : public Joint2D {
public:
    PIM_REFLECTABLE(SliderJoint2D);

    float Angle() const { return angle; }
    void SetAngle(float degrees);
    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    const JointMotor2D& Motor() const { return motor; }
    void SetMotor(JointMotor2D motor);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    const JointLimits2D& Limits() const { return limits; }
    void SetLimits(JointLimits2D limits);

    // Metres from where the joint was built, along the axis, and metres per second.
    float JointTranslation() const;
    float JointSpeed() const;
    JointLimitState2D LimitState() const;

protected:
    b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                    glm::vec2 localAnchorB) override;

private:
    float angle = 0.0F;
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointLimits2D limits;
};

// A spring holding the two anchors Distance apart: Frequency (hertz) and DampingRatio set its
// softness; a frequency of 0 makes it a rigid rod. With AutoConfigureDistance the distance is
// the anchors' distance when the joint is built.
class SpringJoint2D final : public Joint2D {
public:
    PIM_REFLECTABLE(SpringJoint2D);

    // A spring reaches from its anchor to the connected body's origin (ConnectedAnchor 0, 0):
    // taking the connected anchor from Anchor's world position, as a hinge does, would put both
    // ends at one point and leave a spring of no length.
    SpringJoint2D();

    float Distance() const;
    void SetDistance(float metres);
    bool AutoConfigureDistance() const { return autoConfigureDistance; }
    void SetAutoConfigureDistance(bool on);
    float Frequency() const { return frequency; }
    void SetFrequency(float hertz);
    float DampingRatio() const { return dampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                    glm::vec2 localAnchorB) override;
    void Refresh() override;

private:
    float distance = 1.0F;
    bool autoConfigureDistance = true;
    float frequency = 1.0F;
    float dampingRatio = 0.0F;
};

// Pulls Anchor (the own body's frame) towards Target (a world point) like a spring of Frequency
// and DampingRatio with at most MaxForce newtons. ConnectedBody is not used. With
// AutoConfigureTarget the target starts at the anchor's world position.
class TargetJoint2D final : public Joint2D {
public:
    PIM_REFLECTABLE(TargetJoint2D);

    glm::vec2 Target() const { return target; }
    void SetTarget(glm::vec2 world);
    bool AutoConfigureTarget() const { return autoConfigureTarget; }
    void SetAutoConfigureTarget(bool on);
    float MaxForce() const { return maxForce; }
    void SetMaxForce(float newtons);
    float Frequency() const { return frequency; }
    void SetFrequency(float hertz);
    float DampingRatio() const { return dampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Create(b2World& world, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                    glm::vec2 localAnchorB) override;
    void Refresh() override;
    bool WorldIsBase() const override { return false; }

private:
    glm::vec2 target{0.0F, 0.0F};
    bool autoConfigureTarget = true;
    float maxForce = 1000.0F;
    float frequency = 5.0F;
    float dampingRatio = 1.0F;
};

}  // namespace engine::physics2d
