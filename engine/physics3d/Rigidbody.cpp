/*
 * Wraps one Bullet body as a component and passes mass, motion, pushes and sleep between the two.
 * Setters reject or trim bad input with a warning, keep the value, and, when the body is in a
 * world, ask that world to refresh, rejoin or teleport it. The world pointer in parts decides
 * which state counts: without it, poses come from the Transform and pushes are dropped, while
 * velocities are held in the Bullet body either way. Kinematic bodies ignore forces and torques
 * and take move targets instead.
 */
#include "engine/physics3d/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/RigidbodyParts.h"

namespace engine::physics3d {

// Properties go through the public setters, so a value written by name meets the same checks and
// world updates as a call from code. Each tooltip belongs to the property just before it.
PIM_REFLECT(Rigidbody, "engine.physics3d.Rigidbody",
            .Property("Mass", &Rigidbody::Mass, &Rigidbody::SetMass)
                .Tooltip("kilograms")
                .Property("IsKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
                .Property("UseGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
                .Property("Drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
                .Tooltip("per second")
                .Property("AngularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
                .Tooltip("per second")
                .Property("Constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints)
                .Property("Velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
                .Tooltip("metres per second")
                .Property("AngularVelocity", &Rigidbody::AngularVelocity,
                          &Rigidbody::SetAngularVelocity)
                .Tooltip("radians per second")
                .Property("AllowSleep", &Rigidbody::AllowSleep, &Rigidbody::SetAllowSleep)
                .Method("WakeUp", &Rigidbody::WakeUp)
                .Method("Sleep", &Rigidbody::Sleep)
                .Method("SetIsKinematic", &Rigidbody::SetIsKinematic)
                .Method("SetUseGravity", &Rigidbody::SetUseGravity));

namespace {

// A force in Bullet's terms: newtons over the step, or newton-seconds at once.
struct Push {
    // Already multiplied by the mass where the mode asks for it, so callers pass it to Bullet as
    // it is.
    btVector3 Amount;
    // True means an impulse, which changes the velocity during the call; false means a force,
    // which Bullet adds up and applies over the next step.
    bool AtOnce = false;
};

// Bullet divides by the mass when it applies a push, so the modes that ignore mass multiply by it
// first. With a mass of 2, a VelocityChange of 3 becomes an impulse of 6, and 6 / 2 gives back the
// 3 asked for.
Push PushOf(const glm::vec3& force, const ForceMode mode, const float mass) {
    const btVector3 amount = ToBullet(force);
    switch (mode) {
        case ForceMode::Acceleration:
            return {amount * mass, false};
        case ForceMode::Impulse:
            return {amount, true};
        case ForceMode::VelocityChange:
            return {amount * mass, true};
        // Leaves the switch for the plain return below, which also covers a mode outside the enum.
        case ForceMode::Force:
            break;
    }
    return {amount, false};
}

}  // namespace

namespace detail {

// The null motion state means Bullet does not copy poses to or from the engine by itself.
RigidbodyParts::RigidbodyParts()
    : body(btRigidBody::btRigidBodyConstructionInfo(1.0F, nullptr, &compound)) {
    // Contact code reads this tag to tell a body from a lone collider before it casts the user
    // pointer, so tag and pointer must agree.
    body.setUserIndex(RIGIDBODY_OBJECT);
    // Our own drag replaces Bullet's damping, which tops out at 1.
    body.setDamping(0.0F, 0.0F);
    // The world's gravity is handed to each body by hand, so UseGravity can hold it back.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

}  // namespace detail

Rigidbody::Rigidbody() : parts(std::make_unique<detail::RigidbodyParts>()) {
    // SideCollider casts this pointer back to a Rigidbody, so it must be exactly this type and
    // stay valid while Bullet can report the body.
    parts->body.setUserPointer(this);
}

// Bullet's world holds plain pointers to its bodies, so the body has to leave before parts is
// freed.
Rigidbody::~Rigidbody() {
    if (parts->world != nullptr) {
        parts->world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (parts->world != nullptr) {
        parts->world->RemoveBody(*this);
    }
}

PhysicsWorld* Rigidbody::World() const {
    return parts->world;
}

// Solids are listed apart from triggers because SideCollider uses a compound child's number as an
// index into solids.
std::size_t Rigidbody::ColliderCount() const {
    return parts->solids.size() + parts->triggers.size();
}

void Rigidbody::SetMass(const float kilograms) {
    // Written as a negated comparison so that NaN fails too. Zero is refused because Bullet takes
    // a mass of 0 to mean a static body.
    if (!(kilograms > 0.0F) || !std::isfinite(kilograms)) {
        Log::Warning("a rigid body's mass must be positive and finite; ignored", this);
        return;
    }
    mass = kilograms;
    if (parts->world != nullptr) {
        parts->world->RefreshBody(*this);
    }
}

void Rigidbody::SetIsKinematic(const bool on) {
    // An unchanged value must not take the body through a needless rejoin.
    if (on == kinematic) {
        return;
    }
    kinematic = on;
    if (parts->world != nullptr) {
        // Bullet sorts bodies into static, kinematic and dynamic when they join.
        PhysicsWorld& world = *parts->world;
        world.RejoinBody(*this);
    }
}

void Rigidbody::SetUseGravity(const bool on) {
    useGravity = on;
    if (parts->world != nullptr) {
        parts->world->RefreshBody(*this);
    }
}

void Rigidbody::SetDrag(const float perSecond) {
    // Zero is allowed here, unlike for mass, and means no drag. Nothing is sent to Bullet, whose
    // own damping stays at zero.
    if (!(perSecond >= 0.0F) || !std::isfinite(perSecond)) {
        Log::Warning("a rigid body's drag must be 0 or more and finite; ignored", this);
        return;
    }
    drag = perSecond;
}

void Rigidbody::SetAngularDrag(const float perSecond) {
    if (!(perSecond >= 0.0F) || !std::isfinite(perSecond)) {
        Log::Warning("a rigid body's angular drag must be 0 or more and finite; ignored", this);
        return;
    }
    angularDrag = perSecond;
}

void Rigidbody::SetConstraints(const RigidbodyConstraints frozen) {
    constexpr auto known = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll);
    const auto bits = static_cast<std::uint32_t>(frozen);
    if ((bits & ~known) != 0) {
        Log::Warning("unknown rigid body constraint flags are ignored", this);
    }
    // Unknown bits are dropped but the known ones still take effect, so a mixed value is not
    // refused as a whole.
    constraints = static_cast<RigidbodyConstraints>(bits & known);
    if (parts->world != nullptr) {
        parts->world->RefreshBody(*this);
    }
}

// Axes 0, 1 and 2 are x, y and z; any other number counts as not frozen.
bool Rigidbody::FreezesRotationAbout(const int axis) const {
    switch (axis) {
        case 0:
            return HasConstraint(constraints, RigidbodyConstraints::FreezeRotationX);
        case 1:
            return HasConstraint(constraints, RigidbodyConstraints::FreezeRotationY);
        case 2:
            return HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ);
        default:
            return false;
    }
}

glm::vec3 Rigidbody::Velocity() const {
    return ToGlm(parts->body.getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (!Finite(value)) {
        Log::Warning("a velocity that is not finite is ignored", this);
        return;
    }
    parts->body.setLinearVelocity(ToBullet(value));
    // Bullet does not wake a body when its velocity is set, so a sleeping one would stay put. Zero
    // is left out so that stopping a resting body does not wake it.
    if (value != glm::vec3(0.0F)) {
        parts->body.activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return ToGlm(parts->body.getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (!Finite(radiansPerSecond)) {
        Log::Warning("an angular velocity that is not finite is ignored", this);
        return;
    }
    parts->body.setAngularVelocity(ToBullet(radiansPerSecond));
    if (radiansPerSecond != glm::vec3(0.0F)) {
        parts->body.activate(true);
    }
}

// Adds the turn's share to the linear velocity: spinning at 2 radians per second about z, a point
// 1 metre along x from the centre of mass gains 2 metres per second along y.
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    const btVector3 relative = ToBullet(worldPoint) - parts->body.getCenterOfMassPosition();
    return ToGlm(parts->body.getVelocityInLocalPoint(relative));
}

glm::vec3 Rigidbody::Position() const {
    // Outside a world nothing steps the Bullet body, so the Transform holds the pose that counts.
    if (parts->world == nullptr) {
        return GetTransform().Position();
    }
    return ToGlm(parts->body.getWorldTransform().getOrigin());
}

glm::quat Rigidbody::Rotation() const {
    if (parts->world == nullptr) {
        return GetTransform().Rotation();
    }
    const btQuaternion q = parts->body.getWorldTransform().getRotation();
    // glm's constructor takes w first, while Bullet stores it last.
    return {q.w(), q.x(), q.y(), q.z()};
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (!Finite(position)) {
        Log::Warning("a position that is not finite is ignored", this);
        return;
    }
    // The Transform is written first, so it already holds the new pose when the world teleports
    // the body.
    GetTransform().SetPosition(position);
    if (parts->world != nullptr) {
        parts->world->Teleport(*this);
    }
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    // A quaternion of length zero has no direction and would divide by zero in normalize; other
    // lengths are accepted and scaled to 1.
    if (!Finite(rotation) || glm::dot(rotation, rotation) == 0.0F) {
        Log::Warning("a rotation that is not finite or not a turn is ignored", this);
        return;
    }
    GetTransform().SetRotation(glm::normalize(rotation));
    if (parts->world != nullptr) {
        parts->world->Teleport(*this);
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!kinematic) {
        SetPosition(position);
        return;
    }
    if (!Finite(position)) {
        Log::Warning("a position that is not finite is ignored", this);
        return;
    }
    // Only a target is stored, and the body does not move in this call. A second call before the
    // target is used replaces the first.
    parts->movePosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!kinematic) {
        SetRotation(rotation);
        return;
    }
    if (!Finite(rotation) || glm::dot(rotation, rotation) == 0.0F) {
        Log::Warning("a rotation that is not finite or not a turn is ignored", this);
        return;
    }
    parts->moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, const ForceMode mode) {
    if (parts->world == nullptr || kinematic) {
        return;
    }
    if (!Finite(force)) {
        Log::Warning("a force that is not finite is ignored", this);
        return;
    }
    const Push push = PushOf(force, mode, mass);
    btRigidBody& body = parts->body;
    // Bullet does not wake a body for a force, and a sleeping one is not moved by the step, so
    // waking comes first.
    body.activate(true);
    if (push.AtOnce) {
        body.applyCentralImpulse(push.Amount);
    } else {
        body.applyCentralForce(push.Amount);
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   const ForceMode mode) {
    if (parts->world == nullptr || kinematic) {
        return;
    }
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Warning("a force or point that is not finite is ignored", this);
        return;
    }
    const Push push = PushOf(force, mode, mass);
    btRigidBody& body = parts->body;
    body.activate(true);
    // The lever arm runs from the centre of mass along world axes. A push at the centre itself
    // gives no turn; farther out, the turn still depends on the inertia, even in the modes that
    // cancel the mass.
    const btVector3 relative = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    if (push.AtOnce) {
        body.applyImpulse(push.Amount, relative);
    } else {
        body.applyForce(push.Amount, relative);
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, const ForceMode mode) {
    if (parts->world == nullptr || kinematic) {
        return;
    }
    if (!Finite(torque)) {
        Log::Warning("a torque that is not finite is ignored", this);
        return;
    }
    btRigidBody& body = parts->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBullet(torque));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBullet(torque));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // "Whatever the mass": the turn the inertia would give, taken out again.
            const btVector3 inertia = body.getLocalInertia();
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            // Inertia is known per local axis, so the torque is turned into the body's frame,
            // scaled there and turned back. The transpose serves as the inverse because the basis
            // is a pure rotation. With an inertia of 0.5 about y and no rotation, an acceleration
            // of 2 becomes a torque of 1, and 1 / 0.5 gives 2 again.
            const btVector3 local = basis.transpose() * ToBullet(torque);
            const btVector3 scaled = basis * (local * inertia);
            if (mode == ForceMode::Acceleration) {
                body.applyTorque(scaled);
            } else {
                body.applyTorqueImpulse(scaled);
            }
            break;
        }
    }
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet only marks as ready to sleep still counts as awake.
    return parts->world != nullptr && parts->body.getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (kinematic || !allowSleep) {
        return;
    }
    parts->body.activate(true);
}

void Rigidbody::Sleep() {
    if (kinematic || !allowSleep || parts->world == nullptr) {
        return;
    }
    // Speeds are cleared first, or the body would carry on with its old motion once woken.
    parts->body.setLinearVelocity(btVector3(0, 0, 0));
    parts->body.setAngularVelocity(btVector3(0, 0, 0));
    parts->body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::SetAllowSleep(const bool allow) {
    allowSleep = allow;
    if (parts->world != nullptr) {
        parts->world->RefreshBody(*this);
    }
}

}  // namespace engine::physics3d
