/*
 * Binds a body to another body or to the world's ground body through Box2D joints, and exposes the
 * joint types to reflection. The base class picks the two bodies and their anchors in TryBuild,
 * hands them to the subclass's Create, then calls Refresh for values that depend on mass. Settings
 * live in the component, so they can be changed before a Box2D joint exists and are read when one
 * is made. With a joint in the world, setters either write straight into it or, where Box2D fixes
 * the value at creation, destroy and rebuild it. The shared `joint` and `world` pointers decide
 * which path runs.
 */
#include "engine/physics2d/Joint2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/detail/Box2DForms.h"

namespace engine::physics2d {

using detail::DEGREES_PER_RADIAN;
using detail::Finite;
using detail::RADIANS_PER_DEGREE;
using detail::Refused;
using detail::ToB2;
using detail::ToGlm;

// Fields are plain memory writes with no check. The values are tested when the whole struct goes
// through a joint's SetMotor, which also carries them into a live Box2D joint; changing a copy of
// the struct alone does neither.
PIM_REFLECT(JointMotor2D, "engine.physics2d.JointMotor2D",
            .Field("MotorSpeed", &JointMotor2D::MotorSpeed)
                .Tooltip("degrees per second (metres per second for a slider)")
                .Field("MaxMotorTorque", &JointMotor2D::MaxMotorTorque)
                .Tooltip("newton-metres (newtons for a slider)"));
PIM_REFLECT(JointLimits2D, "engine.physics2d.JointLimits2D",
            .Field("Min", &JointLimits2D::Min).Field("Max", &JointLimits2D::Max));
PIM_REFLECT(JointSuspension2D, "engine.physics2d.JointSuspension2D",
            .Field("DampingRatio", &JointSuspension2D::DampingRatio)
                .Field("Frequency", &JointSuspension2D::Frequency)
                .Tooltip("hertz")
                .Field("Angle", &JointSuspension2D::Angle)
                .Tooltip("degrees"));

// Not creatable because Create is pure virtual. Properties go through the setters, so a reflected
// write gets the same checks and rebuilds as a call from code.
PIM_REFLECT(Joint2D, "engine.physics2d.Joint2D",
            .NotCreatable()
                .Property("ConnectedBody", &Joint2D::ConnectedBody, &Joint2D::SetConnectedBody)
                .Property("Anchor", &Joint2D::Anchor, &Joint2D::SetAnchor)
                .Tooltip("metres, the body's frame")
                .Property("ConnectedAnchor", &Joint2D::ConnectedAnchor,
                          &Joint2D::SetConnectedAnchor)
                .Tooltip("metres, the connected body's frame")
                .Property("AutoConfigureConnectedAnchor", &Joint2D::AutoConfigureConnectedAnchor,
                          &Joint2D::SetAutoConfigureConnectedAnchor)
                .Property("EnableCollision", &Joint2D::EnableCollision,
                          &Joint2D::SetEnableCollision));

PIM_REFLECT(HingeJoint2D, "engine.physics2d.HingeJoint2D",
            .Base<Joint2D>()
                .Property("UseMotor", &HingeJoint2D::UseMotor, &HingeJoint2D::SetUseMotor)
                .Property("Motor", &HingeJoint2D::Motor, &HingeJoint2D::SetMotor)
                .Property("UseLimits", &HingeJoint2D::UseLimits, &HingeJoint2D::SetUseLimits)
                .Property("Limits", &HingeJoint2D::Limits, &HingeJoint2D::SetLimits)
                .Tooltip("degrees")
                .Method("SetUseMotor", &HingeJoint2D::SetUseMotor));

PIM_REFLECT(WheelJoint2D, "engine.physics2d.WheelJoint2D",
            .Base<Joint2D>()
                .Property("UseMotor", &WheelJoint2D::UseMotor, &WheelJoint2D::SetUseMotor)
                .Property("Motor", &WheelJoint2D::Motor, &WheelJoint2D::SetMotor)
                .Property("Suspension", &WheelJoint2D::Suspension, &WheelJoint2D::SetSuspension)
                .Method("SetUseMotor", &WheelJoint2D::SetUseMotor));

PIM_REFLECT(SliderJoint2D, "engine.physics2d.SliderJoint2D",
            .Base<Joint2D>()
                .Property("Angle", &SliderJoint2D::Angle, &SliderJoint2D::SetAngle)
                .Tooltip("degrees, the body's frame")
                .Property("UseMotor", &SliderJoint2D::UseMotor, &SliderJoint2D::SetUseMotor)
                .Property("Motor", &SliderJoint2D::Motor, &SliderJoint2D::SetMotor)
                .Property("UseLimits", &SliderJoint2D::UseLimits, &SliderJoint2D::SetUseLimits)
                .Property("Limits", &SliderJoint2D::Limits, &SliderJoint2D::SetLimits)
                .Tooltip("metres")
                .Method("SetUseMotor", &SliderJoint2D::SetUseMotor));

// SetDistance turns AutoConfigureDistance off, so the order matters when both are applied:
// Distance first and the flag second, as listed, leaves the flag at the given value, while the
// reverse always leaves it off.
PIM_REFLECT(SpringJoint2D, "engine.physics2d.SpringJoint2D",
            .Base<Joint2D>()
                .Property("Distance", &SpringJoint2D::Distance, &SpringJoint2D::SetDistance)
                .Tooltip("metres")
                .Property("AutoConfigureDistance", &SpringJoint2D::AutoConfigureDistance,
                          &SpringJoint2D::SetAutoConfigureDistance)
                .Property("Frequency", &SpringJoint2D::Frequency, &SpringJoint2D::SetFrequency)
                .Tooltip("hertz; 0 is a rigid rod")
                .Property("DampingRatio", &SpringJoint2D::DampingRatio,
                          &SpringJoint2D::SetDampingRatio)
                .Method("SetFrequency", &SpringJoint2D::SetFrequency));

// The same order rule holds for Target and AutoConfigureTarget, because SetTarget clears the flag.
PIM_REFLECT(TargetJoint2D, "engine.physics2d.TargetJoint2D",
            .Base<Joint2D>()
                .Property("Target", &TargetJoint2D::Target, &TargetJoint2D::SetTarget)
                .Tooltip("world point, metres")
                .Property("AutoConfigureTarget", &TargetJoint2D::AutoConfigureTarget,
                          &TargetJoint2D::SetAutoConfigureTarget)
                .Property("MaxForce", &TargetJoint2D::MaxForce, &TargetJoint2D::SetMaxForce)
                .Tooltip("newtons")
                .Property("Frequency", &TargetJoint2D::Frequency, &TargetJoint2D::SetFrequency)
                .Tooltip("hertz")
                .Property("DampingRatio", &TargetJoint2D::DampingRatio,
                          &TargetJoint2D::SetDampingRatio));

namespace {

// Value, limits and slop must share one unit, and lower must not exceed upper. With limits 0 and
// 90 and a slop of 2, a value of 1.5 gives LowerLimit, 88 gives UpperLimit and 45 gives Inactive.
JointLimitState2D StateOf(bool useLimits, float value, float lower, float upper, float slop) {
    if (!useLimits) {
        return JointLimitState2D::Inactive;
    }
    // Tested before the two sides: closer than two slops, the bands around the limits overlap and
    // the lower one would win by order alone. Limits 0 and 3 with a slop of 2 are 3 apart, under
    // 4, so they give EqualLimits whatever the value.
    if (std::abs(upper - lower) < 2.0F * slop) {
        return JointLimitState2D::EqualLimits;
    }
    if (value <= lower + slop) {
        return JointLimitState2D::LowerLimit;
    }
    if (value >= upper - slop) {
        return JointLimitState2D::UpperLimit;
    }
    return JointLimitState2D::Inactive;
}

}  // namespace

// ---- The base ----

Joint2D::Joint2D() = default;

// Covers a joint destroyed while it still belongs to a world. The pointer is null for one that
// never joined a world, and then there is nothing to leave.
Joint2D::~Joint2D() {
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

// Joining a world is separate from building: the bodies may not be there yet, and TryBuild then
// returns false and can be called again. With no current world the joint stays idle, and nothing
// here retries until the next OnEnable.
void Joint2D::OnEnable() {
    if (PhysicsWorld2D* into = PhysicsWorld2D::Current()) {
        into->AddJoint(*this);
    } else {
        Log::Warning("no 2D physics world: the joint takes no part", this);
    }
}

void Joint2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveJoint(*this);
    }
}

// Looked up on each call and not kept, so a build uses the body component the object has at that
// moment. Callers must expect null.
Body2D* Joint2D::AttachedBody() const {
    return GetGameObject().GetComponent<Body2D>();
}

// Can be called again at any time: a built joint returns true at once, and a missing world or body
// returns false with no Box2D joint made. The checks come before any stored anchor is changed, so
// a failed attempt on missing bodies leaves connectedAnchor as it was.
bool Joint2D::TryBuild() {
    if (joint != nullptr) {
        return true;
    }
    if (world == nullptr) {
        return false;
    }
    Body2D* own = AttachedBody();
    if (own == nullptr || own->body == nullptr) {
        return false;
    }
    b2Body* other = world->GroundBody();
    // The flag tells a connected body that was set and has since gone from one that was never set.
    // Without it a null reference would fall through to the ground body, and the joint would pin
    // its own body to the world when its partner is destroyed.
    if (hadConnectedBody) {
        Body2D* connected = connectedBody.Get();
        if (connected == nullptr || connected->body == nullptr) {
            return false;
        }
        // Box2D does not allow a joint between a body and itself.
        if (connected == own) {
            return false;
        }
        other = connected->body;
    }
    const b2Vec2 anchorWorld = own->body->GetWorldPoint(ToB2(anchor));
    // Overwrites the stored connected anchor on every build, so that both anchors start at the
    // same world point. If the own anchor lies at (3, 2) in the world and the other body sits
    // unrotated at (1, 2), the result is (2, 0).
    if (autoConfigureConnectedAnchor) {
        connectedAnchor = ToGlm(other->GetLocalPoint(anchorWorld));
    }
    // Box2D measures body B against body A. Making the ground A and the own body B keeps the signs
    // natural: a lever turned 30 degrees counter-clockwise reads +30, where the other order would
    // read -30. The anchors are swapped together with the bodies.
    heldToWorld = !hadConnectedBody && WorldIsBase();
    if (heldToWorld) {
        baseTurn = own->body->GetAngle() - other->GetAngle();
        joint = Create(*world->world, *other, *own->body, connectedAnchor, anchor);
    } else {
        // Body A is the own body here, so axes given in its frame need no turn. The reset matters
        // because an earlier build of the same joint may have been held to the world.
        baseTurn = 0.0F;
        joint = Create(*world->world, *own->body, *other, anchor, connectedAnchor);
    }
    // The user pointer leads from Box2D's joint back to this component. Refresh has to come after
    // `joint` is assigned, since the overrides return early on null, and it gives springs their
    // stiffness before the joint is first simulated.
    if (joint != nullptr) {
        joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        Refresh();
    }
    return joint != nullptr;
}

// Clears both links, the component's pointer and the joint's user data, before destroying, so that
// the dying joint and this component no longer refer to each other. Calling it on an unbuilt joint
// does nothing.
void Joint2D::Unbuild() {
    if (joint != nullptr && world != nullptr) {
        b2Joint* gone = joint;
        joint = nullptr;
        gone->GetUserData().pointer = 0;
        world->world->DestroyJoint(gone);
    }
    // Matters when there is a joint but no world: nothing can be destroyed through a null world,
    // so only the pointer is dropped.
    joint = nullptr;
}

// An unbuilt joint is left alone, as its next build reads the new settings anyway. A rebuild takes
// the present pose as the new reference: a hinge that stood at 30 degrees reads 0 afterwards, and
// its limits count from there. If TryBuild fails, the joint stays out of the world.
void Joint2D::RebuildIfBuilt() {
    if (joint != nullptr) {
        Unbuild();
        TryBuild();
    }
}

// Tries to build even when no joint existed, unlike RebuildIfBuilt, because the new body may be
// just what an earlier attempt lacked. An empty reference clears the flag, so the joint is then
// held to the ground.
void Joint2D::SetConnectedBody(Ref<Body2D> body) {
    connectedBody = std::move(body);
    hadConnectedBody = static_cast<bool>(connectedBody);
    if (world != nullptr) {
        Unbuild();
        TryBuild();
    }
}

// A value that is not finite is turned away before anything is stored, so the old anchor and the
// live joint stay as they are. The other setters that call Refused follow the same pattern.
void Joint2D::SetAnchor(glm::vec2 local) {
    if (Refused(Finite(local), "an anchor", this)) {
        return;
    }
    anchor = local;
    RebuildIfBuilt();
}

// Lasts only while AutoConfigureConnectedAnchor is off; otherwise the next build, including the
// one started here, replaces it with the point under the own anchor.
void Joint2D::SetConnectedAnchor(glm::vec2 local) {
    if (Refused(Finite(local), "an anchor", this)) {
        return;
    }
    connectedAnchor = local;
    RebuildIfBuilt();
}

// Takes effect at the next build. Switching it off keeps the connected anchor that the last build
// worked out.
void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor = on;
}

// Box2D reads this flag from the joint's definition at creation, hence the rebuild.
void Joint2D::SetEnableCollision(bool on) {
    enableCollision = on;
    RebuildIfBuilt();
}

glm::vec2 Joint2D::AnchorWorld() const {
    if (joint != nullptr) {
        return ToGlm(heldToWorld ? joint->GetAnchorB() : joint->GetAnchorA());
    }
    const Body2D* own = AttachedBody();
    return own != nullptr ? own->GetRelativePoint(anchor) : anchor;
}

// Without a built joint the anchor is worked out from the connected body's present pose. With no
// such body it is returned unchanged, which reads it as a world point.
glm::vec2 Joint2D::ConnectedAnchorWorld() const {
    if (joint != nullptr) {
        return ToGlm(heldToWorld ? joint->GetAnchorA() : joint->GetAnchorB());
    }
    const Body2D* connected = connectedBody.Get();
    return connected != nullptr ? connected->GetRelativePoint(connectedAnchor) : connectedAnchor;
}

// Box2D stores an impulse and multiplies it by the inverse step: 2 newton-seconds over a step of
// 0.02 s is 2 * 50 = 100 newtons. A step of 0 passes 0, which avoids the division and gives no
// force.
glm::vec2 Joint2D::ReactionForce() const {
    if (joint == nullptr || world == nullptr) {
        return {0.0F, 0.0F};
    }
    // Box2D wants the inverse of the step's length.
    const double step = Engine::Current().Time().FixedDeltaTime();
    return ToGlm(joint->GetReactionForce(step > 0.0 ? static_cast<float>(1.0 / step) : 0.0F));
}

// ---- Hinge ----

b2Joint* HingeJoint2D::Create(b2World& into, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                              glm::vec2 localAnchorB) {
    b2RevoluteJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = ToB2(localAnchorA);
    def.localAnchorB = ToB2(localAnchorB);
    // Makes the pose at creation the zero of the joint's angle. With A at 10 degrees and B at 40
    // the reference is 30; when B has turned to 55 the joint reads 55 - 10 - 30 = 15.
    def.referenceAngle = b.GetAngle() - a.GetAngle();
    def.collideConnected = EnableCollision();
    def.enableMotor = useMotor;
    def.motorSpeed = motor.MotorSpeed * RADIANS_PER_DEGREE;
    def.maxMotorTorque = motor.MaxMotorTorque;
    def.enableLimit = useLimits;
    // Box2D needs lower <= upper, so limits given the wrong way round are sorted here: 45 and -30
    // become -30 to 45. The stored pair keeps the order it was given in.
    def.lowerAngle = std::min(limits.Min, limits.Max) * RADIANS_PER_DEGREE;
    def.upperAngle = std::max(limits.Min, limits.Max) * RADIANS_PER_DEGREE;
    return into.CreateJoint(&def);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (joint != nullptr) {
        static_cast<b2RevoluteJoint*>(joint)->EnableMotor(on);
    }
}

// Written into the live joint without a rebuild, so the reference angle survives a change of
// speed. The cast relies on this class's Create making a revolute joint and nothing else.
void HingeJoint2D::SetMotor(JointMotor2D value) {
    if (Refused(Finite(value.MotorSpeed) && Finite(value.MaxMotorTorque), "a motor", this)) {
        return;
    }
    motor = value;
    if (joint != nullptr) {
        auto* hinge = static_cast<b2RevoluteJoint*>(joint);
        hinge->SetMotorSpeed(motor.MotorSpeed * RADIANS_PER_DEGREE);
        hinge->SetMaxMotorTorque(motor.MaxMotorTorque);
    }
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits = on;
    if (joint != nullptr) {
        static_cast<b2RevoluteJoint*>(joint)->EnableLimit(on);
    }
}

void HingeJoint2D::SetLimits(JointLimits2D value) {
    if (Refused(Finite(value.Min) && Finite(value.Max), "limits", this)) {
        return;
    }
    limits = value;
    if (joint != nullptr) {
        static_cast<b2RevoluteJoint*>(joint)->SetLimits(
            std::min(limits.Min, limits.Max) * RADIANS_PER_DEGREE,
            std::max(limits.Min, limits.Max) * RADIANS_PER_DEGREE);
    }
}

float HingeJoint2D::JointAngle() const {
    return joint != nullptr
               ? static_cast<b2RevoluteJoint*>(joint)->GetJointAngle() * DEGREES_PER_RADIAN
               : 0.0F;
}

float HingeJoint2D::JointSpeed() const {
    return joint != nullptr
               ? static_cast<b2RevoluteJoint*>(joint)->GetJointSpeed() * DEGREES_PER_RADIAN
               : 0.0F;
}

float HingeJoint2D::ReferenceAngle() const {
    return joint != nullptr
               ? static_cast<b2RevoluteJoint*>(joint)->GetReferenceAngle() * DEGREES_PER_RADIAN
               : 0.0F;
}

// Box2D's angular tolerance is in radians and has to be converted to match the limits and
// JointAngle, which are in degrees. The limits are sorted as StateOf expects.
JointLimitState2D HingeJoint2D::LimitState() const {
    return StateOf(useLimits, JointAngle(), std::min(limits.Min, limits.Max),
                   std::max(limits.Min, limits.Max), b2_angularSlop * DEGREES_PER_RADIAN);
}

// ---- Wheel ----

b2Joint* WheelJoint2D::Create(b2World& into, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                              glm::vec2 localAnchorB) {
    b2WheelJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = ToB2(localAnchorA);
    def.localAnchorB = ToB2(localAnchorB);
    // The axis must be in body A's frame. Held to the world, A is the ground, so the own body's
    // turn is added: an Angle of 90 on a body turned by 30 degrees gives a world axis at 120. With
    // a connected body BaseTurn is 0.
    const float axis = suspension.Angle * RADIANS_PER_DEGREE + BaseTurn();
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.collideConnected = EnableCollision();
    def.enableMotor = useMotor;
    def.motorSpeed = motor.MotorSpeed * RADIANS_PER_DEGREE;
    def.maxMotorTorque = motor.MaxMotorTorque;
    // The definition carries no spring values. TryBuild calls Refresh right after this, which
    // works them out from the masses of the joint's bodies.
    return into.CreateJoint(&def);
}

// Turns hertz and damping ratio into Box2D's stiffness and damping, which scale with the bodies'
// combined mass, so they must be worked out again when a mass changes. Bodies of 4 and 1 kg
// combine to 4 * 1 / (4 + 1) = 0.8 kg; at 2 Hz the stiffness is 0.8 * (2 * pi * 2)^2, about 126
// N/m, and with a ratio of 0.7 the damping is about 14.
void WheelJoint2D::Refresh() {
    if (joint == nullptr) {
        return;
    }
    auto* wheel = static_cast<b2WheelJoint*>(joint);
    float stiffness = 0.0F;
    float damping = 0.0F;
    if (suspension.Frequency > 0.0F) {
        b2LinearStiffness(stiffness, damping, suspension.Frequency, suspension.DampingRatio,
                          wheel->GetBodyA(), wheel->GetBodyB());
        // Lifts the lock that an earlier frequency of 0 may have left on; with it the spring could
        // not move.
        wheel->EnableLimit(false);
    } else {
        // A rigid axle: the wheel's travel is held at 0.
        wheel->EnableLimit(true);
        wheel->SetLimits(0.0F, 0.0F);
    }
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (joint != nullptr) {
        static_cast<b2WheelJoint*>(joint)->EnableMotor(on);
    }
}

void WheelJoint2D::SetMotor(JointMotor2D value) {
    if (Refused(Finite(value.MotorSpeed) && Finite(value.MaxMotorTorque), "a motor", this)) {
        return;
    }
    motor = value;
    if (joint != nullptr) {
        auto* wheel = static_cast<b2WheelJoint*>(joint);
        wheel->SetMotorSpeed(motor.MotorSpeed * RADIANS_PER_DEGREE);
        wheel->SetMaxMotorTorque(motor.MaxMotorTorque);
    }
}

void WheelJoint2D::SetSuspension(JointSuspension2D value) {
    if (Refused(Finite(value.Angle) && Finite(value.Frequency) && Finite(value.DampingRatio),
                "a suspension", this)) {
        return;
    }
    // Compared before the old value is overwritten. The axis is fixed when Box2D creates the
    // joint, so only a new Angle costs a rebuild; frequency and damping go through Refresh. The
    // rebuild reaches Refresh through TryBuild, so the spring values are written on that path too.
    const bool axisChanged = value.Angle != suspension.Angle;
    suspension = value;
    if (axisChanged) {
        RebuildIfBuilt();
    } else {
        Refresh();
    }
}

float WheelJoint2D::JointSpeed() const {
    return joint != nullptr
               ? static_cast<b2WheelJoint*>(joint)->GetJointAngularSpeed() * DEGREES_PER_RADIAN
               : 0.0F;
}

float WheelJoint2D::JointTranslation() const {
    return joint != nullptr ? static_cast<b2WheelJoint*>(joint)->GetJointTranslation() : 0.0F;
}

float WheelJoint2D::JointLinearSpeed() const {
    return joint != nullptr ? static_cast<b2WheelJoint*>(joint)->GetJointLinearSpeed() : 0.0F;
}

// ---- Slider ----

b2Joint* SliderJoint2D::Create(b2World& into, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                               glm::vec2 localAnchorB) {
    b2PrismaticJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = ToB2(localAnchorA);
    def.localAnchorB = ToB2(localAnchorB);
    const float axis = angle * RADIANS_PER_DEGREE + BaseTurn();
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    // A slider keeps its bodies' relative angle at this reference. Taking it from the present pose
    // lets them stay as they are; Box2D's default of 0 would force them into line.
    def.referenceAngle = b.GetAngle() - a.GetAngle();
    def.collideConnected = EnableCollision();
    def.enableMotor = useMotor;
    // No conversion to radians, unlike the hinge and the wheel: for a slider the speed is in
    // metres per second, and MaxMotorTorque is used as a force in newtons.
    def.motorSpeed = motor.MotorSpeed;
    def.maxMotorForce = motor.MaxMotorTorque;
    def.enableLimit = useLimits;
    def.lowerTranslation = std::min(limits.Min, limits.Max);
    def.upperTranslation = std::max(limits.Min, limits.Max);
    return into.CreateJoint(&def);
}

// Box2D fixes the slide axis at creation, so a new angle rebuilds the joint.
void SliderJoint2D::SetAngle(float degrees) {
    if (Refused(Finite(degrees), "an angle", this)) {
        return;
    }
    angle = degrees;
    RebuildIfBuilt();
}

void SliderJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (joint != nullptr) {
        static_cast<b2PrismaticJoint*>(joint)->EnableMotor(on);
    }
}

void SliderJoint2D::SetMotor(JointMotor2D value) {
    if (Refused(Finite(value.MotorSpeed) && Finite(value.MaxMotorTorque), "a motor", this)) {
        return;
    }
    motor = value;
    if (joint != nullptr) {
        auto* slider = static_cast<b2PrismaticJoint*>(joint);
        slider->SetMotorSpeed(motor.MotorSpeed);
        slider->SetMaxMotorForce(motor.MaxMotorTorque);
    }
}

void SliderJoint2D::SetUseLimits(bool on) {
    useLimits = on;
    if (joint != nullptr) {
        static_cast<b2PrismaticJoint*>(joint)->EnableLimit(on);
    }
}

void SliderJoint2D::SetLimits(JointLimits2D value) {
    if (Refused(Finite(value.Min) && Finite(value.Max), "limits", this)) {
        return;
    }
    limits = value;
    if (joint != nullptr) {
        static_cast<b2PrismaticJoint*>(joint)->SetLimits(std::min(limits.Min, limits.Max),
                                                         std::max(limits.Min, limits.Max));
    }
}

float SliderJoint2D::JointTranslation() const {
    return joint != nullptr ? static_cast<b2PrismaticJoint*>(joint)->GetJointTranslation() : 0.0F;
}

float SliderJoint2D::JointSpeed() const {
    return joint != nullptr ? static_cast<b2PrismaticJoint*>(joint)->GetJointSpeed() : 0.0F;
}

// Compares metres with metres, so Box2D's linear tolerance goes in unconverted.
JointLimitState2D SliderJoint2D::LimitState() const {
    return StateOf(useLimits, JointTranslation(), std::min(limits.Min, limits.Max),
                   std::max(limits.Min, limits.Max), b2_linearSlop);
}

// ---- Spring ----

SpringJoint2D::SpringJoint2D() {
    SetAutoConfigureConnectedAnchor(false);
}

b2Joint* SpringJoint2D::Create(b2World& into, b2Body& a, b2Body& b, glm::vec2 localAnchorA,
                               glm::vec2 localAnchorB) {
    b2DistanceJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = ToB2(localAnchorA);
    def.localAnchorB = ToB2(localAnchorB);
    // Measured between the actual anchor points and stored, so Distance still gives the value
    // after the joint is gone. While the flag is on, each rebuild measures afresh: anchors at (0,
    // 0) and (3, 4) give 5.
    if (autoConfigureDistance) {
        distance = b2Distance(a.GetWorldPoint(def.localAnchorA), b.GetWorldPoint(def.localAnchorB));
    }
    // Keeps the length above zero, since anchors that coincide would leave the joint no direction
    // to act along.
    def.length = std::max(distance, b2_linearSlop);
    def.collideConnected = EnableCollision();
    // Box2D's default holds the length between min and max; a spring needs room to stretch.
    def.minLength = frequency > 0.0F ? 0.0F : def.length;
    // With a frequency above 0 the length may range freely and the stiffness pulls it back. With 0
    // both bounds equal the length, so a distance of 2 gives a range of 2 to 2, a rod.
    def.maxLength = frequency > 0.0F ? b2_maxFloat : def.length;
    return into.CreateJoint(&def);
}

// Works out the stiffness from the bodies' masses as the wheel does, so it has to run again when a
// mass or a setting changes. It also sets the length range, because SetFrequency can turn a rod
// into a spring, or back, without a rebuild.
void SpringJoint2D::Refresh() {
    if (joint == nullptr) {
        return;
    }
    auto* spring = static_cast<b2DistanceJoint*>(joint);
    float stiffness = 0.0F;
    float damping = 0.0F;
    if (frequency > 0.0F) {
        b2LinearStiffness(stiffness, damping, frequency, dampingRatio, spring->GetBodyA(),
                          spring->GetBodyB());
        spring->SetMinLength(0.0F);
        spring->SetMaxLength(b2_maxFloat);
    } else {
        spring->SetMinLength(spring->GetLength());
        spring->SetMaxLength(spring->GetLength());
    }
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
}

// The rest length the joint aims for, not the present gap between the anchors; it does not change
// as the spring stretches.
float SpringJoint2D::Distance() const {
    return joint != nullptr ? static_cast<b2DistanceJoint*>(joint)->GetLength() : distance;
}

void SpringJoint2D::SetDistance(float metres) {
    if (Refused(Finite(metres), "a distance", this)) {
        return;
    }
    distance = std::max(metres, b2_linearSlop);
    // An explicit distance has to switch the measuring off, or the next rebuild would replace it
    // with the anchors' gap.
    autoConfigureDistance = false;
    if (joint != nullptr) {
        static_cast<b2DistanceJoint*>(joint)->SetLength(distance);
        Refresh();
    }
}

void SpringJoint2D::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance = on;
}

// Negative values become 0 and so select the rigid rod. Refresh returns early without a joint, and
// the stored value then waits for the build.
void SpringJoint2D::SetFrequency(float hertz) {
    if (Refused(Finite(hertz), "a frequency", this)) {
        return;
    }
    frequency = std::max(0.0F, hertz);
    Refresh();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    if (Refused(Finite(ratio), "a damping ratio", this)) {
        return;
    }
    dampingRatio = std::max(0.0F, ratio);
    Refresh();
}

// ---- Target ----

b2Joint* TargetJoint2D::Create(b2World& into, b2Body& a, b2Body& /*b*/, glm::vec2 localAnchorA,
                               glm::vec2 /*localAnchorB*/) {
    b2MouseJointDef def;
    // Box2D's mouse joint pulls its body B; the own body is that one, tied to the world.
    def.bodyA = Ground();
    def.bodyB = &a;
    const glm::vec2 anchorWorld = ToGlm(a.GetWorldPoint(ToB2(localAnchorA)));
    if (autoConfigureTarget) {
        target = anchorWorld;
    }
    // Box2D takes the grabbed point on the body from the target at creation, so the joint is made
    // at the anchor and only then aimed. With the anchor at (1, 0) and the target at (5, 3), it
    // takes hold at (1, 0) and pulls towards (5, 3); made at (5, 3) it would hold that point of
    // the body and not pull at all.
    def.target = ToB2(anchorWorld);
    def.maxForce = maxForce;
    def.collideConnected = true;
    auto* made = static_cast<b2MouseJoint*>(into.CreateJoint(&def));
    made->SetTarget(ToB2(target));
    return made;
}

void TargetJoint2D::Refresh() {
    if (joint == nullptr) {
        return;
    }
    auto* pull = static_cast<b2MouseJoint*>(joint);
    float stiffness = 0.0F;
    float damping = 0.0F;
    // The ground body has no mass, so the own body's mass alone counts. For 2 kg at 5 Hz with a
    // ratio of 1 the stiffness is 2 * (2 * pi * 5)^2, about 1974 N/m, and the damping about 126.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, pull->GetBodyA(),
                      pull->GetBodyB());
    pull->SetStiffness(stiffness);
    pull->SetDamping(damping);
    pull->SetMaxForce(maxForce);
}

// Moves the live target without a rebuild, so it can be called often, for instance to drag a body.
// The flag is cleared so that a later rebuild does not reset the target to the anchor.
void TargetJoint2D::SetTarget(glm::vec2 point) {
    if (Refused(Finite(point), "a target", this)) {
        return;
    }
    target = point;
    autoConfigureTarget = false;
    if (joint != nullptr) {
        static_cast<b2MouseJoint*>(joint)->SetTarget(ToB2(point));
    }
}

// Read at the next build only; a live joint keeps its present target.
void TargetJoint2D::SetAutoConfigureTarget(bool on) {
    autoConfigureTarget = on;
}

void TargetJoint2D::SetMaxForce(float newtons) {
    if (Refused(Finite(newtons), "a force", this)) {
        return;
    }
    // Box2D requires a force limit of at least 0, so negative values become 0.
    maxForce = std::max(0.0F, newtons);
    Refresh();
}

void TargetJoint2D::SetFrequency(float hertz) {
    if (Refused(Finite(hertz), "a frequency", this)) {
        return;
    }
    frequency = std::max(0.0F, hertz);
    Refresh();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
    if (Refused(Finite(ratio), "a damping ratio", this)) {
        return;
    }
    dampingRatio = std::max(0.0F, ratio);
    Refresh();
}

}  // namespace engine::physics2d
