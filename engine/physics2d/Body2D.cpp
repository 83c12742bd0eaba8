/*
 * Holds the settings of a 2D rigid body and mirrors them into a Box2D body while one exists.
 * Setters for settings store the value and then forward it, so what is set on an unbuilt body
 * reaches Box2D when Build copies the fields into a new b2Body. Getters prefer the live body and
 * fall back to the stored fields or the Transform. Unbuild saves the velocities and hands the
 * colliders on, and RefreshMass has to follow whatever makes Box2D recompute mass. Rotation and
 * angular velocity are degrees for callers but radians in the fields and in Box2D.
 */
#include "engine/physics2d/Body2D.h"

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/Box2DForms.h"

namespace engine::physics2d {

using detail::DEGREES_PER_RADIAN;
using detail::Finite;
using detail::RADIANS_PER_DEGREE;
using detail::Refused;
using detail::ToB2;
using detail::ToGlm;

PIM_REFLECT(Body2D, "engine.physics2d.Body2D",
            .Property("BodyType", &Body2D::BodyType, &Body2D::SetBodyType)
                .Property("Simulated", &Body2D::Simulated, &Body2D::SetSimulated)
                .Property("UseAutoMass", &Body2D::UseAutoMass, &Body2D::SetUseAutoMass)
                .Property("Mass", &Body2D::Mass, &Body2D::SetMass)
                .Tooltip("kilograms")
                .Property("CenterOfMass", &Body2D::CenterOfMass, &Body2D::SetCenterOfMass)
                .Tooltip("local point, metres")
                .Property("GravityScale", &Body2D::GravityScale, &Body2D::SetGravityScale)
                .Property("LinearDrag", &Body2D::LinearDrag, &Body2D::SetLinearDrag)
                .Tooltip("per second")
                .Property("AngularDrag", &Body2D::AngularDrag, &Body2D::SetAngularDrag)
                .Tooltip("per second")
                .Property("FreezeRotation", &Body2D::FreezeRotation, &Body2D::SetFreezeRotation)
                .Property("Bullet", &Body2D::Bullet, &Body2D::SetBullet)
                .Property("AllowSleep", &Body2D::AllowSleep, &Body2D::SetAllowSleep)
                .Property("Velocity", &Body2D::Velocity, &Body2D::SetVelocity)
                .Tooltip("metres per second")
                .Property("AngularVelocity", &Body2D::AngularVelocity, &Body2D::SetAngularVelocity)
                .Tooltip("degrees per second")
                .Method("WakeUp", &Body2D::WakeUp)
                .Method("Sleep", &Body2D::Sleep)
                .Method("SetSimulated", &Body2D::SetSimulated)
                .Method("SetGravityScale", &Body2D::SetGravityScale)
                .Method("SetMass", &Body2D::SetMass));

namespace {

b2BodyType ToB2(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        // Dynamic shares the final return, so a value outside the enum also becomes a dynamic
        // body.
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Body2D::Body2D() = default;

Body2D::~Body2D() {
    // A body still registered when it is destroyed has to leave the world, which would otherwise
    // keep a pointer to a dead object.
    if (world != nullptr) {
        world->RemoveBody(*this);
    }
}

void Body2D::OnEnable() {
    if (PhysicsWorld2D* into = PhysicsWorld2D::Current()) {
        into->AddBody(*this);
    } else {
        // Without a world no b2Body is made here; setters go on storing values and getters answer
        // from them.
        Log::Warning("no 2D physics world: the body is not simulated", this);
    }
}

void Body2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveBody(*this);
    }
}

void Body2D::Build(PhysicsWorld2D& into) {
    if (body != nullptr) {
        return;
    }
    world = &into;
    const detail::Pose2D pose = detail::PoseOf(GetTransform());
    b2BodyDef def;
    def.type = ToB2(bodyType);
    // A NaN or infinite pose is left out, so the body starts at the definition's default position
    // and angle of zero.
    if (Finite(pose.Position) && Finite(pose.Radians)) {
        def.position = ToB2(pose.Position);
        def.angle = pose.Radians;
    }
    // These are the values Unbuild saved or a setter stored, so a body that is disabled and
    // enabled again keeps its motion.
    def.linearVelocity = ToB2(velocity);
    def.angularVelocity = angularVelocity;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.allowSleep = allowSleep;
    def.fixedRotation = freezeRotation;
    def.bullet = bullet;
    def.enabled = simulated;
    def.gravityScale = gravityScale;
    // Lets code that holds only the b2Body find its way back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body = into.world->CreateBody(&def);
    syncedPosition = pose.Position;
    syncedAngle = pose.Radians;
    seen.Remember(GetTransform());
    // The colliders at and below the object that were static, or waiting, now belong here.
    for (Collider2D* collider : GetGameObject().GetComponentsInChildren<Collider2D>()) {
        // The NearestBody test leaves out colliders that belong to another body further down.
        // Unbuild has to come before Build so that a collider gives up its old fixtures before it
        // gets new ones on this body.
        if (collider->world != nullptr && collider->IsActiveAndEnabled() &&
            collider->NearestBody() == this) {
            collider->Unbuild();
            collider->Build(*collider->world);
        }
    }
    // Comes last because the automatic mass is computed from the fixtures just attached.
    RefreshMass();
}

void Body2D::Unbuild() {
    if (body == nullptr) {
        world = nullptr;
        return;
    }
    // The live velocities have to be read before the b2Body is destroyed; the next Build starts
    // from them.
    velocity = ToGlm(body->GetLinearVelocity());
    angularVelocity = body->GetAngularVelocity();
    PhysicsWorld2D& from = *world;
    // The list is made up front because Unbuild detaches the colliders, after which they could no
    // longer be recognised as this body's, and the last loop needs them again.
    std::vector<Collider2D*> attached;
    for (Collider2D* collider : from.colliders) {
        if (collider->body == this) {
            attached.push_back(collider);
        }
    }
    for (Collider2D* collider : attached) {
        collider->Unbuild();
    }
    b2Body* gone = body;
    // Cleared before DestroyBody, so that code called back during the destruction finds no
    // half-destroyed body through this component.
    body = nullptr;
    from.world->DestroyBody(gone);  // its joints say goodbye and wait to be built again
    world = nullptr;
    // Colliders that stay enabled find their next body above, or become static.
    for (Collider2D* collider : attached) {
        if (collider->world != nullptr && collider->IsActiveAndEnabled()) {
            collider->Build(*collider->world);
        }
    }
}

// Starts over from the fixtures' own mass each time, then applies the custom mass and centre.
// Without the reset, a second call would scale values that were already scaled. Bodies that are
// not dynamic stop after the reset, as Box2D gives them no mass.
void Body2D::RefreshMass() {
    if (body == nullptr) {
        return;
    }
    body->ResetMassData();
    if (bodyType != BodyType2D::Dynamic) {
        return;
    }
    b2MassData data;
    body->GetMassData(&data);
    const glm::vec2 autoCenter = ToGlm(data.center);
    // Box2D states inertia about the body's origin, so the share due to the centre's offset is
    // taken off here and put back below for the final centre. With mass 2, centre (1, 0) and
    // inertia 5, the central inertia is 5 - 2 = 3. A custom mass of 4 scales it to 6, and a custom
    // centre of (0.5, 0) makes the result 6 + 4 × 0.25 = 7.
    float centralInertia = data.I - data.mass * glm::dot(autoCenter, autoCenter);
    const glm::vec2 c = customCenter ? center : autoCenter;
    float m = data.mass;
    if (!useAutoMass) {
        centralInertia = data.mass > 0.0F ? centralInertia * (mass / data.mass) : 0.0F;
        m = mass;
    }
    data.mass = m;
    data.center = ToB2(c);
    // An inertia of 0 keeps the body from turning; Box2D divides by what it is given otherwise.
    data.I = centralInertia > 0.0F ? centralInertia + m * glm::dot(c, c) : 0.0F;
    body->SetMassData(&data);
}

void Body2D::WritePose(glm::vec2 position, float radians) {
    Transform& transform = GetTransform();
    // The simulation knows nothing of depth, so z is carried over. The rotation is rebuilt about z
    // alone, which replaces a tilt about the other axes.
    const float z = transform.Position().z;
    transform.SetPositionAndRotation({position.x, position.y, z},
                                     glm::angleAxis(radians, glm::vec3(0.0F, 0.0F, 1.0F)));
    // The pose is read back rather than copied from the arguments, so the recorded values are what
    // PoseOf gives for this Transform, rounding included.
    const detail::Pose2D pose = detail::PoseOf(transform);
    syncedPosition = pose.Position;
    syncedAngle = pose.Radians;
    seen.Remember(GetTransform());
}

void Body2D::SetBodyType(BodyType2D type) {
    bodyType = type;
    if (body != nullptr) {
        body->SetType(ToB2(type));
        // Box2D recomputes the mass from the fixtures when the type changes, which would lose a
        // custom mass or centre.
        RefreshMass();
    }
}

void Body2D::SetSimulated(bool on) {
    simulated = on;
    if (body != nullptr) {
        // The b2Body stays in existence and only leaves collision and simulation, so its settings
        // and attached colliders are kept.
        body->SetEnabled(on);
    }
}

void Body2D::SetUseAutoMass(bool on) {
    useAutoMass = on;
    RefreshMass();
}

// A built dynamic body reports the mass in use, which under automatic mass can differ from the one
// last set. In every other case the stored value is returned.
float Body2D::Mass() const {
    if (body != nullptr && bodyType == BodyType2D::Dynamic) {
        return body->GetMass();
    }
    return mass;
}

void Body2D::SetMass(float kilograms) {
    if (Refused(Finite(kilograms), "a mass", this)) {
        return;
    }
    if (!(kilograms > 0.0F)) {
        Log::Warning("a mass of 0 or less is ignored", this);
        return;
    }
    mass = kilograms;
    // Under automatic mass the number is only stored; it takes effect once SetUseAutoMass(false)
    // runs RefreshMass.
    if (!useAutoMass) {
        RefreshMass();
    }
}

glm::vec2 Body2D::CenterOfMass() const {
    // Box2D keeps no centre for bodies that are not dynamic; the one set stays ours.
    if (customCenter) {
        return center;
    }
    return body != nullptr ? ToGlm(body->GetLocalCenter()) : center;
}

void Body2D::SetCenterOfMass(glm::vec2 local) {
    if (Refused(Finite(local), "a centre of mass", this)) {
        return;
    }
    center = local;
    customCenter = true;
    RefreshMass();
}

void Body2D::ResetCenterOfMass() {
    customCenter = false;
    RefreshMass();
}

glm::vec2 Body2D::WorldCenterOfMass() const {
    // Without a b2Body there are no fixtures to derive a centre from, so the stored one is used.
    return body != nullptr ? ToGlm(body->GetWorldCenter()) : GetRelativePoint(center);
}

float Body2D::Inertia() const {
    // Turns Box2D's inertia about the origin into the one about the centre of mass: 5 with mass 2
    // and centre (1, 0) gives 3.
    return body != nullptr
               ? body->GetInertia() - body->GetMass() * glm::dot(CenterOfMass(), CenterOfMass())
               : 0.0F;
}

void Body2D::SetGravityScale(float scale) {
    if (Refused(Finite(scale), "a gravity scale", this)) {
        return;
    }
    gravityScale = scale;
    if (body != nullptr) {
        body->SetGravityScale(scale);
        // Box2D does not apply gravity to a sleeping body, so without this a resting body would
        // ignore the new scale until something else woke it.
        body->SetAwake(true);
    }
}

void Body2D::SetLinearDrag(float drag) {
    if (Refused(Finite(drag), "a drag", this)) {
        return;
    }
    linearDrag = drag;
    if (body != nullptr) {
        body->SetLinearDamping(drag);
    }
}

void Body2D::SetAngularDrag(float drag) {
    if (Refused(Finite(drag), "a drag", this)) {
        return;
    }
    angularDrag = drag;
    if (body != nullptr) {
        body->SetAngularDamping(drag);
    }
}

void Body2D::SetFreezeRotation(bool on) {
    freezeRotation = on;
    if (body != nullptr) {
        body->SetFixedRotation(on);
        // Changing the flag makes Box2D recompute the mass data, so a custom mass and centre have
        // to be applied again.
        RefreshMass();
    }
}

void Body2D::SetBullet(bool on) {
    bullet = on;
    if (body != nullptr) {
        body->SetBullet(on);
    }
}

void Body2D::SetAllowSleep(bool allow) {
    allowSleep = allow;
    if (body != nullptr) {
        // Forbidding sleep also wakes a body that is asleep.
        body->SetSleepingAllowed(allow);
    }
}

glm::vec2 Body2D::Velocity() const {
    return body != nullptr ? ToGlm(body->GetLinearVelocity()) : velocity;
}

void Body2D::SetVelocity(glm::vec2 value) {
    if (Refused(Finite(value), "a velocity", this)) {
        return;
    }
    // While a b2Body exists the simulation moves on from this copy; Unbuild refreshes it.
    velocity = value;
    if (body != nullptr) {
        body->SetLinearVelocity(ToB2(value));
    }
}

float Body2D::AngularVelocity() const {
    return (body != nullptr ? body->GetAngularVelocity() : angularVelocity) * DEGREES_PER_RADIAN;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused(Finite(degreesPerSecond), "an angular velocity", this)) {
        return;
    }
    // Stored in radians like Box2D's own value: 180 degrees per second becomes about 3.14.
    angularVelocity = degreesPerSecond * RADIANS_PER_DEGREE;
    if (body != nullptr) {
        body->SetAngularVelocity(angularVelocity);
    }
}

glm::vec2 Body2D::Position() const {
    return body != nullptr ? ToGlm(body->GetPosition()) : detail::PoseOf(GetTransform()).Position;
}

void Body2D::SetPosition(glm::vec2 position) {
    if (Refused(Finite(position), "a position", this)) {
        return;
    }
    const float radians =
        body != nullptr ? body->GetAngle() : detail::PoseOf(GetTransform()).Radians;
    if (body != nullptr) {
        body->SetTransform(ToB2(position), radians);
        // Moving a b2Body does not wake it, and one asleep would hang in the air where it was put.
        body->SetAwake(true);
    }
    // Writing the Transform at once means that neither it nor the recorded pose lags behind the
    // body until the next step.
    WritePose(position, radians);
}

float Body2D::Rotation() const {
    return (body != nullptr ? body->GetAngle() : detail::PoseOf(GetTransform()).Radians) *
           DEGREES_PER_RADIAN;
}

void Body2D::SetRotation(float degrees) {
    if (Refused(Finite(degrees), "a rotation", this)) {
        return;
    }
    const glm::vec2 position = Position();
    const float radians = degrees * RADIANS_PER_DEGREE;
    if (body != nullptr) {
        // The body turns about its origin, which stays in place, and not about its centre of mass.
        body->SetTransform(ToB2(position), radians);
        body->SetAwake(true);
    }
    WritePose(position, radians);
}

bool Body2D::IsSleeping() const {
    return body != nullptr && !body->IsAwake();
}

void Body2D::WakeUp() {
    if (body != nullptr) {
        body->SetAwake(true);
    }
}

void Body2D::Sleep() {
    if (body != nullptr) {
        body->SetAwake(false);
    }
}

// An impulse changes the velocity at once, while a force is gathered and acts over the next step:
// on 2 kg, an impulse of 6 adds 3 m/s, and a force of 6 over a 1/60 s step adds 0.05 m/s. Without
// a b2Body the call is dropped silently, as the null test comes before the one that can warn.
void Body2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (body == nullptr || Refused(Finite(force), "a force", this)) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body->ApplyForceToCenter(ToB2(force), true);
    }
}

void Body2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (body == nullptr || Refused(Finite(force) && Finite(worldPoint), "a force", this)) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        // A line of action that misses the centre of mass also makes the body spin, which AddForce
        // does not.
        body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Body2D::AddTorque(float torque, ForceMode2D mode) {
    if (body == nullptr || Refused(Finite(torque), "a torque", this)) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

glm::vec2 Body2D::GetPointVelocity(glm::vec2 worldPoint) const {
    // Includes the spin: a point 3 m from the centre of mass of a body turning in place at 2 rad/s
    // moves at 6 m/s.
    return body != nullptr ? ToGlm(body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)))
                           : glm::vec2(0.0F, 0.0F);
}

// Takes a world point into the body's space, the inverse of GetRelativePoint. For a body at (5, 0)
// turned by 90 degrees, the world point (5, 2) becomes (2, 0). Both methods use position and angle
// only, so the Transform's scale plays no part.
glm::vec2 Body2D::GetPoint(glm::vec2 worldPoint) const {
    if (body != nullptr) {
        return ToGlm(body->GetLocalPoint(ToB2(worldPoint)));
    }
    const detail::Pose2D pose = detail::PoseOf(GetTransform());
    // b2MulT applies the inverse of the transform, b2Mul below the transform itself.
    return ToGlm(b2MulT(b2Transform(ToB2(pose.Position), b2Rot(pose.Radians)), ToB2(worldPoint)));
}

glm::vec2 Body2D::GetRelativePoint(glm::vec2 localPoint) const {
    if (body != nullptr) {
        return ToGlm(body->GetWorldPoint(ToB2(localPoint)));
    }
    const detail::Pose2D pose = detail::PoseOf(GetTransform());
    return ToGlm(b2Mul(b2Transform(ToB2(pose.Position), b2Rot(pose.Radians)), ToB2(localPoint)));
}

bool Body2D::IsTouchingLayers(std::uint32_t layerMask) const {
    return detail::AnyTouchingContact(body, [&](const b2Contact& contact) {
        // This body's fixture can be on either side of a contact, so the other one has to be
        // picked out. A fixture without a collider does not count as touching.
        const b2Fixture* other = contact.GetFixtureA()->GetBody() == body ? contact.GetFixtureB()
                                                                          : contact.GetFixtureA();
        const Collider2D* collider = detail::ColliderOf(*other);
        return collider != nullptr && collider->GetGameObject().InLayerMask(layerMask);
    });
}

}  // namespace engine::physics2d
