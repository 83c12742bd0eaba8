#pragma once

// Gears. A GearHolder takes the first Gear that a body entering its trigger carries (on the body's
// object or below it) while it holds none, and links the two; every physics step it writes itself
// into its gear's AttachedHolder again. Detach clears the link on both sides.
//
// A Gear, each physics step, by state:
//   Unattached: hinge off, body dynamic; once a holder is linked it starts Attaching (same step).
//   Attaching:  hinge off, body kinematic; it glides from where it was to the holder along
//               AttachAnimation (unclamped, so an overshooting curve overshoots), then Attached.
//   Attached:   it sits exactly on the holder with its hinge on, dynamic again, free to turn
//               about the pin; without a holder it is Unattached again.
//
// A LogicalGear turns by TurnGear(d): its object turns by -d degrees about its view axis and
// OnGearTurn(-d) and its Common list are raised; with UseMotor it turns by -MotorSpeed each
// second of game time. A RaiseableBlock turns degrees into height: RaiseWithGear(d) raises Block
// by |d| x RaiseUnitsPerDegrees (either way of turning raises) up to MaxRaisableBy, reporting
// OnGearTurnStart when it leaves the bottom, OnGearTurnStop when it reaches the top and
// OnGearTurn(-d) on each turn below the top.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Gear;

class GearHolder : public engine::Component {
public:
    engine::Ref<Gear> AttachedGear;

    static void Reflect(engine::TypeBuilder<GearHolder>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void FixedUpdate() override;
};

class Gear : public Utils::CustomComponent {
public:
    enum class State { Unattached = 0, Attaching = 1, Attached = 2 };

    CurveAndDuration AttachAnimation;
    engine::Ref<engine::physics2d::HingeJoint2D> Joint;
    engine::Ref<GearHolder> AttachedHolder;

    Gear();
    void Detach();
    State CurrentState() const { return currentState; }

    static void Reflect(engine::TypeBuilder<Gear>& type);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void SetJointEnabled(bool on);

    engine::Ref<engine::physics2d::Body2D> body;
    State currentState = State::Unattached;
    glm::vec3 startPoint{0.0F};
    // Physics clock when the glide began, seconds; -1 while none runs.
    double attachedAt = -1.0;
};

class LogicalGear : public engine::Component {
public:
    bool UseMotor = false;
    // Degrees per second.
    float MotorSpeed = 10.0F;
    engine::EventHook<float> OnGearTurn;
    engine::EventHook<float> OnGearTurnCommon;

    void TurnGear(float degrees);
    void SetUseMotor(bool on) { UseMotor = on; }

    static void Reflect(engine::TypeBuilder<LogicalGear>& type);

protected:
    void Update() override;
};

class RaiseableBlock : public Utils::CustomComponent {
public:
    engine::Ref<engine::Transform> Block;
    float MaxRaisableBy = 3.0F;
    // Units of height per degree: one unit per full turn.
    float RaiseUnitsPerDegrees = 1.0F / 360.0F;
    engine::EventHook<float> OnGearTurn;
    engine::EventHook<> OnGearTurnStop;
    engine::EventHook<> OnGearTurnStart;

    void Raise(float amount);
    void RaiseWithGear(float degrees);
    float RaisedBy() const { return raisedBy; }

    static void Reflect(engine::TypeBuilder<RaiseableBlock>& type);

protected:
    void Start() override;

private:
    float raisedBy = 0.0F;
    float startHeight = 0.0F;
};

}  // namespace Pim
