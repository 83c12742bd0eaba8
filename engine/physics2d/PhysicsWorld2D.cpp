// The 2D world. Index:
//   1. Box2D's callbacks (filter, contacts, effectors, destruction)
//   2. making and ending the world; settings
//   3. the step: pending joints, moved transforms, Box2D, transforms, notices
//   4. contact pairs: bookkeeping during the step, notices after it, delivery
//   5. queries
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/ContactListeners.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "engine/physics2d/detail/Box2DForms.h"

namespace engine::physics2d {

using detail::ColliderOf;
using detail::ToB2;
using detail::ToGlm;

namespace {

// What Current() returns. The newest world takes it over, and a world clears it only while it
// still points to itself: with A made before B, destroying A leaves B current, while destroying B
// leaves null even if A lives on.
PhysicsWorld2D* current = nullptr;

bool InMask(const Collider2D& collider, std::uint32_t mask) {
    return collider.GetGameObject().InLayerMask(mask);
}

// The order of the arguments matters: (1, 2) gives 0x100000002 and (2, 1) gives 0x200000001, so
// callers put the smaller serial first. The cast comes before the shift because shifting a 32-bit
// value by 32 is undefined.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32U) | b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Box2D's callbacks

class PhysicsWorld2D::Callbacks final : public b2ContactListener,
                                        public b2ContactFilter,
                                        public b2DestructionListener {
public:
    // One object plays all three Box2D roles and holds only a reference to the world, so it must
    // not be called once the world is gone; the destructor unhooks it.
    explicit Callbacks(PhysicsWorld2D& world) : world(world) {}

    // Box2D asks this before it creates a contact, so a false here means that neither Began nor
    // PreSolve runs for the two fixtures. The override replaces Box2D's default filter: category
    // bits, mask bits and group indices on fixtures have no effect. A fixture with no collider
    // behind it collides with nothing.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* first = ColliderOf(*a);
        const Collider2D* second = ColliderOf(*b);
        return first != nullptr && second != nullptr && world.ShouldCollide(*first, *second);
    }
    void BeginContact(b2Contact* contact) override { world.Began(*contact); }
    void EndContact(b2Contact* contact) override { world.Ended(*contact); }
    // A surface effector moves the surface of its colliders: the contact's tangent speed is the
    // same whichever side the effector is on, since Box2D's tangent turns with the normal.
    void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override {
        const Collider2D* a = ColliderOf(*contact->GetFixtureA());
        const Collider2D* b = ColliderOf(*contact->GetFixtureB());
        float speed = 0.0F;
        if (a != nullptr && a->effector != nullptr) {
            speed += a->effector->Speed;
        }
        if (b != nullptr && b->effector != nullptr) {
            speed += b->effector->Speed;
        }
        if (speed != 0.0F) {
            contact->SetTangentSpeed(speed);
        }
    }
    // Box2D calls these two for joints and fixtures that die along with a body, not for ones
    // destroyed by an explicit call.
    void SayGoodbye(b2Joint* joint) override { world.JointGone(*joint); }
    void SayGoodbye(b2Fixture* fixture) override { world.FixtureGone(*fixture); }

private:
    PhysicsWorld2D& world;
};

// A pair of colliders touching, A the one with the smaller serial.
struct PhysicsWorld2D::Pair {
    // Kept in the pair as well as in pairIndex, so that a pair moved to another slot of the vector
    // can find and correct its own index entry.
    std::uint64_t Key = 0;
    Collider2D* A = nullptr;
    Collider2D* B = nullptr;
    // Box2D makes a contact per pair of fixtures, so two colliders built from several fixtures can
    // touch through several at once. The touch lasts until this is empty. Box2D owns the contacts;
    // Ended takes each out before Box2D frees it.
    std::vector<b2Contact*> Contacts;
    // Set as soon as one contact involves a sensor fixture, and not reset while the pair lives.
    bool Trigger = false;
    // The enter was delivered (or is in the notices of this step).
    bool Reported = false;
    // Whether A (0) and B (1) have been told of the enter: an exit goes only to a side that was.
    bool Told[2] = {false, false};
    // Seen from A, taken when the first contact began, before the step solved it.
    std::vector<ContactPoint2D> EnterPoints;
    // B's velocity less A's, overwritten by each contact that begins until the enter is reported.
    glm::vec2 EnterVelocity{0.0F, 0.0F};
};

// Something to tell the two sides of a pair, filled by CollectNotices or EndPairsOf and consumed
// by DeliverOne. It carries its own data because the Pair may be moved or erased before delivery,
// and it holds Refs because a callback may destroy a collider while the notice waits.
struct PhysicsWorld2D::Notice {
    enum class Kind { Enter, Stay, Exit };
    Kind What = Kind::Enter;
    bool Trigger = false;
    Ref<Collider2D> A;
    Ref<Collider2D> B;
    // Looked up in pairIndex at delivery, to learn whether the pair is still alive.
    std::uint64_t Key = 0;
    // The sides it goes to (an exit skips a side that never heard the enter).
    bool Sides[2] = {true, true};
    // Seen from A: normals point from B to A, velocities are B's less A's.
    std::vector<ContactPoint2D> Points;
    glm::vec2 Velocity{0.0F, 0.0F};
};

// ---------------------------------------------------------------------------------------------
// 2. Making and ending the world

PhysicsWorld2D::PhysicsWorld2D(Engine& engine, PhysicsSettings2D settings)
    : engine(engine), settings(settings), callbacks(std::make_unique<Callbacks>(*this)) {
    // The listeners are hooked up before any body exists, so no contact can begin without being
    // recorded in a pair.
    world = std::make_unique<b2World>(ToB2(settings.Gravity));
    world->SetContactListener(callbacks.get());
    world->SetContactFilter(callbacks.get());
    world->SetDestructionListener(callbacks.get());
    // A default b2BodyDef describes a static body at the origin. It gets no fixtures here, so
    // nothing can touch it.
    b2BodyDef groundDef;
    ground = world->CreateBody(&groundDef);
    // Every layer starts out colliding with every layer, itself included; SetLayerCollision then
    // clears single bits.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), ALL_LAYERS);
    if (current != nullptr) {
        Log::Error("a second 2D physics world was made; the newer one is Current");
    }
    current = this;
    // Comes last, so the engine is handed a world whose Box2D parts and layer matrix are already
    // in place.
    engine.AddSystem(*this);
}

// The order matters: the world leaves the engine first so that it is not stepped again, then every
// listed component drops its raw pointers, and only then is the b2World freed. Freeing it releases
// all bodies, fixtures and joints at once, and pointers still held by components would dangle.
PhysicsWorld2D::~PhysicsWorld2D() {
    engine.RemoveSystem(*this);
    // Components that outlive the world let go of their Box2D parts without callbacks.
    for (Collider2D* collider : colliders) {
        collider->fixtures.clear();
        collider->staticBody = nullptr;
        collider->body = nullptr;
        collider->world = nullptr;
    }
    for (Body2D* body : bodies) {
        body->body = nullptr;
        body->world = nullptr;
    }
    for (Joint2D* joint : joints) {
        joint->joint = nullptr;
        joint->world = nullptr;
    }
    // Unhooked before the reset, so that nothing in the teardown can call back into a world that
    // is half gone.
    world->SetContactListener(nullptr);
    world->SetContactFilter(nullptr);
    world->SetDestructionListener(nullptr);
    world.reset();
    if (current == this) {
        current = nullptr;
    }
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
    return current;
}

glm::vec2 PhysicsWorld2D::Gravity() const {
    return ToGlm(world->GetGravity());
}

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
    // One NaN or infinity here would reach the velocity of the dynamic bodies at the next step, so
    // the old gravity stays in force instead.
    if (!detail::Finite(gravity)) {
        Log::Warning("2D gravity that is not finite is ignored");
        return;
    }
    settings.Gravity = gravity;
    world->SetGravity(ToB2(gravity));
    // Sleeping bodies would not notice a new gravity.
    for (Body2D* body : bodies) {
        // Gravity acts on dynamic bodies alone, so kinematic and static ones need no waking.
        if (body->body != nullptr && body->bodyType == BodyType2D::Dynamic) {
            body->body->SetAwake(true);
        }
    }
}

// Keeps the matrix symmetric by changing both rows: (3, 5, false) clears bit 5 of row 3 and bit 3
// of row 5. ShouldCollide relies on this when it reads one row only. Box2D asks the filter when it
// creates a contact, and nothing here asks it again for contacts that exist.
void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("layer collision of a layer outside 0..31 is ignored");
        return;
    }
    const auto bitA = 1U << static_cast<unsigned>(a);
    const auto bitB = 1U << static_cast<unsigned>(b);
    if (collide) {
        layerMatrix[a] |= bitB;
        layerMatrix[b] |= bitA;
    } else {
        layerMatrix[a] &= ~bitB;
        layerMatrix[b] &= ~bitA;
    }
}

bool PhysicsWorld2D::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return false;
    }
    // The shift binds tighter than the mask. With a row of binary 101000 and b = 3, the shift
    // gives 101 and the mask 1, so the layers collide; b = 4 gives 10 and then 0.
    return (layerMatrix[a] >> static_cast<unsigned>(b) & 1U) != 0;
}

// Three consents are needed: each collider's own mask must include the layer of the other's
// object, and the world's matrix must allow the two layers. A single refusal is enough to stop the
// contact.
bool PhysicsWorld2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    const int layerA = a.GetGameObject().Layer();
    const int layerB = b.GetGameObject().Layer();
    return InMask(b, a.collisionLayers) && InMask(a, b.collisionLayers) &&
           GetLayerCollision(layerA, layerB);
}

// Adding a body that is already listed makes no second entry, but it does run Build again.
void PhysicsWorld2D::AddBody(Body2D& body) {
    if (std::find(bodies.begin(), bodies.end(), &body) == bodies.end()) {
        bodies.push_back(&body);
    }
    body.Build(*this);
}

void PhysicsWorld2D::RemoveBody(Body2D& body) {
    body.Unbuild();
    std::erase(bodies, &body);
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) {
        colliders.push_back(&collider);
        // The serial identifies the collider in pair keys. It is given on first listing and before
        // Build, and adding a listed collider again keeps it, so the keys of its live pairs stay
        // valid. A collider removed and added later gets a new serial and cannot match an old key.
        collider.serial = nextSerial++;
    }
    collider.Build(*this);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
    collider.Unbuild();
    std::erase(colliders, &collider);
}

// The joint may still be without its Box2D part after this call. It stays listed, and
// BuildPendingJoints tries again at every step for as long as that part is null.
void PhysicsWorld2D::AddJoint(Joint2D& joint) {
    if (std::find(joints.begin(), joints.end(), &joint) == joints.end()) {
        joints.push_back(&joint);
    }
    joint.world = this;
    joint.TryBuild();
}

void PhysicsWorld2D::RemoveJoint(Joint2D& joint) {
    joint.Unbuild();
    joint.world = nullptr;
    std::erase(joints, &joint);
}

// Box2D destroys a joint together with either of its bodies. Nulling the pointer keeps the
// component off freed memory and puts it back among the pending joints, since it remains in the
// list.
void PhysicsWorld2D::JointGone(b2Joint& gone) {
    if (auto* joint = reinterpret_cast<Joint2D*>(gone.GetUserData().pointer)) {
        joint->joint = nullptr;
    }
}

void PhysicsWorld2D::FixtureGone(b2Fixture& fixture) {
    // Fixtures go with their body only when a Body2D is unbuilt, which unbuilds its colliders
    // first; one still listed here is forgotten so it is never touched again.
    if (Collider2D* collider = ColliderOf(fixture)) {
        std::erase(collider->fixtures, &fixture);
    }
}

// ---------------------------------------------------------------------------------------------
// 3. The step

void PhysicsWorld2D::PhysicsStep(double stepSeconds) {
    // Changes made to the scene go into Box2D before the step and results come out after it; the
    // other way round, WriteTransforms would overwrite a transform that a script had just moved.
    // Listeners run last, when the transforms are up to date and Box2D's world is no longer
    // locked, so they may create and destroy bodies.
    BuildPendingJoints();
    FollowMovedTransforms();
    // True only while Box2D is inside Step, where its world is locked against adding or removing
    // bodies.
    stepping = true;
    world->Step(static_cast<float>(stepSeconds), settings.VelocityIterations,
                settings.PositionIterations);
    stepping = false;
    WriteTransforms();
    CollectNotices();
    // Delivery works from its own copy: callbacks may end pairs and queue notices of their own.
    std::vector<Notice> delivering;
    delivering.swap(notices);
    Deliver(delivering);
    delivering.clear();
    // When something was queued during delivery, the list is left as it is and goes out with the
    // next step's notices.
    if (notices.empty()) {
        notices.swap(delivering);  // keeps the capacity for the next step
    }
}

void PhysicsWorld2D::BuildPendingJoints() {
    // The index is checked against the current size on each turn, so the loop does not depend on
    // iterators that a change to the list would invalidate. A null part means either never built
    // or taken away by JointGone.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Joint2D* joint = joints[i];
        if (joint->joint == nullptr) {
            joint->TryBuild();
        } else {
            joint->Refresh();
        }
    }
}

void PhysicsWorld2D::FollowMovedTransforms() {
    for (Body2D* body : bodies) {
        // There are two tests. The first skips a transform that has not changed since it was last
        // seen. The second compares the 2D pose with the one last exchanged with Box2D: if the
        // transform changed but its pose is still (1, 2) at the same angle, the body is neither
        // moved nor woken.
        if (body->body == nullptr || body->seen.Unmoved(body->GetTransform())) {
            continue;
        }
        body->seen.Remember(body->GetTransform());
        const detail::Pose2D pose = detail::PoseOf(body->GetTransform());
        if (pose.Position != body->syncedPosition || pose.Radians != body->syncedAngle) {
            // A pose that is not finite is kept from Box2D, where it would spread through the
            // broad phase and contacts; the body stays where Box2D has it.
            if (detail::Finite(pose.Position) && detail::Finite(pose.Radians)) {
                body->body->SetTransform(ToB2(pose.Position), pose.Radians);
                // SetTransform does not wake a body, so without this a sleeping crate lifted into
                // the air would hang there.
                body->body->SetAwake(true);
            }
            body->syncedPosition = pose.Position;
            body->syncedAngle = pose.Radians;
        }
    }
    for (Collider2D* collider : colliders) {
        // Here only colliders that own a static body count; the others move with their Body2D. No
        // wake call is needed, as Box2D does not simulate static bodies.
        if (collider->staticBody == nullptr || collider->seen.Unmoved(collider->GetTransform())) {
            continue;
        }
        collider->seen.Remember(collider->GetTransform());
        const detail::Pose2D pose = detail::PoseOf(collider->GetTransform());
        if (pose.Position != collider->syncedPosition || pose.Radians != collider->syncedAngle) {
            if (detail::Finite(pose.Position) && detail::Finite(pose.Radians)) {
                collider->staticBody->SetTransform(ToB2(pose.Position), pose.Radians);
            }
            collider->syncedPosition = pose.Position;
            collider->syncedAngle = pose.Radians;
        }
    }
}

void PhysicsWorld2D::WriteTransforms() {
    for (Body2D* body : bodies) {
        b2Body* b = body->body;
        // Static, sleeping and disabled bodies are passed over, so their transforms are not
        // touched and do not count as changed.
        if (b == nullptr || b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) {
            continue;
        }
        const glm::vec2 position = ToGlm(b->GetPosition());
        if (!detail::Finite(position) || !detail::Finite(b->GetAngle())) {
            // Absurd values (a huge velocity, force or gravity scale) broke the step: the body
            // goes back to where its transform last was, at rest, and the scene never sees NaN.
            Log::Warning("a 2D body's motion stopped being finite; it was put back at rest", body);
            b->SetTransform(ToB2(body->syncedPosition), body->syncedAngle);
            b->SetLinearVelocity(b2Vec2(0.0F, 0.0F));
            b->SetAngularVelocity(0.0F);
            continue;
        }
        body->WritePose(position, b->GetAngle());
    }
}

// ---------------------------------------------------------------------------------------------
// 4. Contact pairs

namespace {

// The points of one Box2D contact seen from `receiver` (one of its two colliders).
void AppendPoints(b2Contact& contact, const Collider2D& receiver,
                  std::vector<ContactPoint2D>& into) {
    const b2Manifold* manifold = contact.GetManifold();
    // A sensor contact has no manifold points, and without points GetWorldManifold would leave the
    // normal unset.
    if (manifold->pointCount == 0) {
        return;
    }
    b2WorldManifold world;
    contact.GetWorldManifold(&world);
    // Box2D's A and B follow its own fixture order, not the serial order of a Pair, so the side is
    // found by comparing colliders. Say Box2D's normal is (0, 1): a receiver that is fixture A
    // gets (0, -1), one that is fixture B gets (0, 1), and both point from the other collider
    // towards the receiver.
    const bool receiverIsA = ColliderOf(*contact.GetFixtureA()) == &receiver;
    const b2Body* own =
        receiverIsA ? contact.GetFixtureA()->GetBody() : contact.GetFixtureB()->GetBody();
    const b2Body* other =
        receiverIsA ? contact.GetFixtureB()->GetBody() : contact.GetFixtureA()->GetBody();
    // Box2D's normal points from fixture A to fixture B.
    const glm::vec2 normal = receiverIsA ? -ToGlm(world.normal) : ToGlm(world.normal);
    for (int32 i = 0; i < manifold->pointCount; ++i) {
        ContactPoint2D point;
        point.Point = ToGlm(world.points[i]);
        point.Normal = normal;
        // Measured at the contact point, so the spin of both bodies counts, unlike in
        // BodyVelocity.
        point.RelativeVelocity = ToGlm(other->GetLinearVelocityFromWorldPoint(world.points[i]) -
                                       own->GetLinearVelocityFromWorldPoint(world.points[i]));
        point.Separation = world.separations[i];
        // Zero for points taken when a contact begins, because the solver has not yet worked on
        // them. Points read after the step, for a stay, hold the solved impulse.
        point.NormalImpulse = manifold->points[i].normalImpulse;
        into.push_back(point);
    }
}

// Whether a component on the collider's object, or on its body's object, would hear `hook` now.
bool Heard(const Collider2D& collider, ContactHook hook) {
    const Body2D* body = collider.AttachedBody();
    return engine::detail::HearsContact(collider.GetGameObject(),
                                        body != nullptr ? &body->GetGameObject() : nullptr, hook);
}

// The linear velocity of the attached body's centre of mass. A collider with no body, or whose
// body is not built, counts as standing still.
glm::vec2 BodyVelocity(const Collider2D& collider) {
    const Body2D* body = collider.AttachedBody();
    return body != nullptr && body->Box2DBody() != nullptr
               ? ToGlm(body->Box2DBody()->GetLinearVelocity())
               : glm::vec2(0.0F, 0.0F);
}

}  // namespace

void PhysicsWorld2D::Began(b2Contact& contact) {
    Collider2D* first = ColliderOf(*contact.GetFixtureA());
    Collider2D* second = ColliderOf(*contact.GetFixtureB());
    if (first == nullptr || second == nullptr || first == second) {
        return;
    }
    // Box2D may list the same two colliders in either order from contact to contact. Sorting by
    // serial gives them one key, and a fixed A and B for as long as the pair lives.
    if (second->serial < first->serial) {
        std::swap(first, second);
    }
    const std::uint64_t key = PairKey(first->serial, second->serial);
    // pairs.size() is the slot a new pair is about to take. When the key is already present,
    // try_emplace leaves the stored index alone and returns it.
    auto [at, added] = pairIndex.try_emplace(key, pairs.size());
    if (added) {
        Pair& pair = pairs.emplace_back();
        pair.Key = key;
        pair.A = first;
        pair.B = second;
    }
    // Looked up by index after the insertion, since emplace_back may have moved the whole vector.
    Pair& pair = pairs[at->second];
    pair.Contacts.push_back(&contact);
    pair.Trigger =
        pair.Trigger || contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    if (!pair.Reported) {
        // Contacts that begin before the enter is reported all add their points to it, so a box
        // landing on two fixtures of one collider gives a single enter with the points of both.
        if (!pair.Trigger) {
            AppendPoints(contact, *pair.A, pair.EnterPoints);
        }
        pair.EnterVelocity = BodyVelocity(*pair.B) - BodyVelocity(*pair.A);
    }
}

void PhysicsWorld2D::Ended(b2Contact& contact) {
    const Collider2D* first = ColliderOf(*contact.GetFixtureA());
    const Collider2D* second = ColliderOf(*contact.GetFixtureB());
    if (first == nullptr || second == nullptr) {
        return;
    }
    if (second->serial < first->serial) {
        std::swap(first, second);
    }
    const auto at = pairIndex.find(PairKey(first->serial, second->serial));
    // This happens when EndPairsOf dropped the pair first and Box2D ends the contact afterwards.
    if (at == pairIndex.end()) {
        return;
    }
    const std::size_t index = at->second;
    Pair& pair = pairs[index];
    std::erase(pair.Contacts, &contact);
    // A reported pair is kept even when its last contact is gone, because CollectNotices makes the
    // exit from it. If a new contact begins before then, the pair simply goes on, and listeners
    // hear a stay instead of an exit and another enter.
    if (pair.Contacts.empty() && !pair.Reported) {
        // Began and ended before anyone heard of it.
        pairIndex.erase(at);
        // Removal fills the hole with the last pair: with four pairs and index 1, the pair in slot
        // 3 moves to slot 1 and its index entry is rewritten. The test avoids moving the last pair
        // onto itself. Order among pairs is therefore not kept.
        if (index + 1 != pairs.size()) {
            pairs[index] = std::move(pairs.back());
            pairIndex[pairs[index].Key] = index;
        }
        pairs.pop_back();
    }
}

// A pair that no component would hear keeps its bookkeeping but makes no notice: most contacts of
// a level (crates on crates) have no listener, and their points are the costly part.
void PhysicsWorld2D::CollectNotices() {
    // Gives each pair its fate for this step: contacts and no report yet make an enter, contacts
    // and a report make a stay, and no contacts mean an exit and removal. The index advances only
    // when the pair stays, because a removal puts the last pair, not yet looked at, into the same
    // slot.
    std::size_t i = 0;
    while (i < pairs.size()) {
        Pair& pair = pairs[i];
        const ContactHook hook = pair.Trigger ? ContactHook::Trigger2D : ContactHook::Collision2D;
        const bool heard = Heard(*pair.A, hook) || Heard(*pair.B, hook);
        // An unheard pair with no contacts left is not caught here: it falls through to the
        // removal below, without a notice.
        if (!heard && !pair.Contacts.empty()) {
            // Nobody to tell: a component that starts listening later hears stays and the exit.
            pair.Reported = true;
            pair.Told[0] = true;
            pair.Told[1] = true;
            pair.EnterPoints.clear();
            ++i;
            continue;
        }
        Notice notice;
        notice.Trigger = pair.Trigger;
        notice.A = Ref<Collider2D>(pair.A);
        notice.B = Ref<Collider2D>(pair.B);
        notice.Key = pair.Key;
        if (!pair.Contacts.empty()) {
            if (!pair.Reported) {
                notice.What = Notice::Kind::Enter;
                notice.Points = std::move(pair.EnterPoints);
                pair.EnterPoints.clear();
                notice.Velocity = pair.EnterVelocity;
                pair.Reported = true;
            } else {
                // Points are read afresh from the contacts as the step left them; a trigger pair
                // carries none.
                notice.What = Notice::Kind::Stay;
                if (!pair.Trigger) {
                    for (b2Contact* contact : pair.Contacts) {
                        AppendPoints(*contact, *pair.A, notice.Points);
                    }
                }
                notice.Velocity = BodyVelocity(*pair.B) - BodyVelocity(*pair.A);
            }
            notices.push_back(std::move(notice));
            ++i;
            continue;
        }
        // Both Told flags can be false when the enter was dropped before reaching either side.
        // Such a pair goes without an exit, so no listener hears an exit without an enter.
        if (heard && (pair.Told[0] || pair.Told[1])) {
            notice.What = Notice::Kind::Exit;
            notice.Sides[0] = pair.Told[0];
            notice.Sides[1] = pair.Told[1];
            notice.Velocity = BodyVelocity(*pair.B) - BodyVelocity(*pair.A);
            notices.push_back(std::move(notice));
        }
        pairIndex.erase(pair.Key);
        if (i + 1 != pairs.size()) {
            pairs[i] = std::move(pairs.back());
            pairIndex[pairs[i].Key] = i;
        }
        pairs.pop_back();
    }
}

// Null once the other collider no longer exists, so listeners that keep a Collision2D must check
// the result.
GameObject* Collision2D::GetGameObject() const {
    const Collider2D* other = otherCollider.Get();
    return other != nullptr ? &other->GetGameObject() : nullptr;
}

// Counts pairs of colliders and not Box2D contacts: two colliders touching through three fixtures
// count once. A reported pair whose contacts have ended still counts until CollectNotices removes
// it.
int PhysicsWorld2D::TouchingPairCount() const {
    return static_cast<int>(pairs.size());
}

// Removes all pairs of the collider first and calls listeners only after the loop. A callback may
// come back into this method and change the pair list, which would upset the index and the
// reference used in the loop.
void PhysicsWorld2D::EndPairsOf(const Collider2D& collider) {
    std::vector<Notice> exits;
    std::size_t i = 0;
    while (i < pairs.size()) {
        Pair& pair = pairs[i];
        if (pair.A != &collider && pair.B != &collider) {
            ++i;
            continue;
        }
        // Tells the DeliverOne call further up the stack that the pair whose enter it is
        // delivering has just ended.
        if (pair.Key == enterBeingDelivered) {
            enterEnded = true;
        }
        if (pair.Told[0] || pair.Told[1]) {
            Notice notice;
            notice.What = Notice::Kind::Exit;
            notice.Trigger = pair.Trigger;
            notice.A = Ref<Collider2D>(pair.A);
            notice.B = Ref<Collider2D>(pair.B);
            notice.Key = pair.Key;
            notice.Sides[0] = pair.Told[0];
            notice.Sides[1] = pair.Told[1];
            notice.Velocity = BodyVelocity(*pair.B) - BodyVelocity(*pair.A);
            exits.push_back(std::move(notice));
        }
        pairIndex.erase(pair.Key);
        if (i + 1 != pairs.size()) {
            pairs[i] = std::move(pairs.back());
            pairIndex[pairs[i].Key] = i;
        }
        pairs.pop_back();
    }
    // Sent now, while both sides still exist (a destroyed one is on its way out). Enters and
    // stays of this step not yet delivered for the ended pairs are dropped by delivery's check.
    Deliver(exits);
}

void PhysicsWorld2D::Deliver(std::vector<Notice>& list) {
    for (Notice& notice : list) {
        DeliverOne(notice);
    }
}

void PhysicsWorld2D::DeliverOne(Notice& notice) {
    // While an enter is delivered, a callback that ends its pair (EndPairsOf) says so here: the
    // side not told yet still hears the enter, then its exit, as both objects did touch.
    const std::uint64_t outerKey = enterBeingDelivered;
    const bool outerEnded = enterEnded;
    if (notice.What == Notice::Kind::Enter) {
        enterBeingDelivered = notice.Key;
        enterEnded = false;
    }
    for (int side = 0; side < 2; ++side) {
        if (!notice.Sides[side]) {
            continue;
        }
        Collider2D* own = side == 0 ? notice.A.Get() : notice.B.Get();
        Collider2D* other = side == 0 ? notice.B.Get() : notice.A.Get();
        // Resolved again for each side, because the callbacks of side 0 may have destroyed either
        // collider. Once one is gone, the notice goes no further.
        if (own == nullptr || other == nullptr) {
            break;
        }
        bool thenExit = false;
        if (notice.What != Notice::Kind::Exit) {
            // A pair that a callback ended has sent its exits to those it had told; the rest of
            // it is stale, but for the enter that the callback was hearing.
            const auto at = pairIndex.find(notice.Key);
            // A missing pair means a stale notice, with one exception. Say A's enter callback ends
            // the pair: EndPairsOf sees Told as true and false and sends the exit to A alone. Side
            // 1 then arrives here with enterEnded set, hears the enter, and gets an exit of its
            // own right after. An enter whose pair ended before its delivery began is dropped.
            if (at == pairIndex.end()) {
                if (notice.What != Notice::Kind::Enter || !enterEnded) {
                    break;
                }
                thenExit = true;
            } else if (notice.What == Notice::Kind::Enter) {
                // Set before the callbacks run, so that if one of them ends the pair, EndPairsOf
                // already counts this side among those owed an exit.
                pairs[at->second].Told[side] = true;
            }
        }
        Body2D* ownBody = own->AttachedBody();
        GameObject* bodyObject = ownBody != nullptr ? &ownBody->GetGameObject() : nullptr;
        // An earlier component's callback may end the pair: the later ones then hear its exit
        // and not this enter or stay.
        const auto ended = [&] {
            // An exit is exempt, since its pair has already left pairIndex and the lookup would
            // always fail; the late enter is exempt for the same reason.
            return notice.What != Notice::Kind::Exit && !thenExit &&
                   !pairIndex.contains(notice.Key);
        };
        // The exit for a side that heard the enter after its pair had ended.
        const auto exitIfEnded = [&] {
            if (!thenExit) {
                return;
            }
            // Addressed to the current side only, as the other has had its exit from EndPairsOf.
            // The recursion ends after one level, because an exit never sets thenExit.
            Notice exit;
            exit.What = Notice::Kind::Exit;
            exit.Trigger = notice.Trigger;
            exit.A = notice.A;
            exit.B = notice.B;
            exit.Key = notice.Key;
            exit.Sides[0] = side == 0;
            exit.Sides[1] = side == 1;
            exit.Velocity = notice.Velocity;
            DeliverOne(exit);
        };
        if (notice.Trigger) {
            engine::detail::CallContactListeners(
                own->GetGameObject(), bodyObject, ContactHook::Trigger2D,
                [&](Component& component) {
                    // Resolved again for every component, since an earlier listener on the same
                    // object may have destroyed the other collider.
                    Collider2D* still = side == 0 ? notice.B.Get() : notice.A.Get();
                    if (still == nullptr || ended()) {
                        return;
                    }
                    switch (notice.What) {
                        case Notice::Kind::Enter:
                            engine::detail::ContactCalls::TriggerEnter2D(component, *still);
                            break;
                        case Notice::Kind::Stay:
                            engine::detail::ContactCalls::TriggerStay2D(component, *still);
                            break;
                        case Notice::Kind::Exit:
                            engine::detail::ContactCalls::TriggerExit2D(component, *still);
                            break;
                    }
                });
            exitIfEnded();
            continue;
        }
        std::optional<Collision2D> collision;
        engine::detail::CallContactListeners(
            own->GetGameObject(), bodyObject, ContactHook::Collision2D, [&](Component& component) {
                if (ended()) {
                    return;
                }
                // Built for the first listener that is actually called and then shared by the rest
                // of this side, so the points are not copied when nobody listens.
                if (!collision) {
                    collision.emplace();
                    collision->ownCollider = Ref<Collider2D>(own);
                    collision->ownBody = Ref<Body2D>(ownBody);
                    collision->otherCollider = Ref<Collider2D>(other);
                    collision->otherBody = Ref<Body2D>(other->AttachedBody());
                    // A notice is written from A's view, and B sees it mirrored: a normal of (0,
                    // 1) and a velocity of (0, -3) become (0, -1) and (0, 3). Position, separation
                    // and impulse are the same from both sides.
                    const float sign = side == 0 ? 1.0F : -1.0F;
                    collision->relativeVelocity = sign * notice.Velocity;
                    collision->contacts = notice.Points;
                    for (ContactPoint2D& point : collision->contacts) {
                        point.Normal *= sign;
                        point.RelativeVelocity *= sign;
                    }
                }
                switch (notice.What) {
                    case Notice::Kind::Enter:
                        engine::detail::ContactCalls::CollisionEnter2D(component, *collision);
                        break;
                    case Notice::Kind::Stay:
                        engine::detail::ContactCalls::CollisionStay2D(component, *collision);
                        break;
                    case Notice::Kind::Exit:
                        engine::detail::ContactCalls::CollisionExit2D(component, *collision);
                        break;
                }
            });
        exitIfEnded();
    }
    enterBeingDelivered = outerKey;
    enterEnded = outerEnded;
}

// ---------------------------------------------------------------------------------------------
// 5. Queries

namespace {

class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(std::uint32_t mask, bool triggers, bool closestOnly)
        : mask(mask), triggers(triggers), closestOnly(closestOnly) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = ColliderOf(*fixture);
        if (collider == nullptr || !InMask(*collider, mask) || (!triggers && fixture->IsSensor())) {
            // Box2D steers the ray by the returned value: -1 skips this fixture, a fraction cuts
            // the ray there, and 1 continues at full length. Filtered fixtures must return -1, or
            // they would hide what lies behind them.
            return -1.0F;  // ignore and go on
        }
        RaycastHit2D hit;
        hit.Collider = collider;
        hit.Body = collider->AttachedBody();
        hit.Point = ToGlm(point);
        hit.Normal = ToGlm(normal);
        hit.Fraction = fraction;
        if (closestOnly) {
            // Box2D reports fixtures in no particular order, but each accepted hit shortens the
            // ray, so a later one is never farther. After a hit at 0.8, one at 0.3 replaces it,
            // and a fixture at 0.5 is then out of reach.
            hits.assign(1, hit);
            return fraction;
        }
        hits.push_back(hit);
        // Nothing is merged here, so a collider made of several fixtures can appear more than
        // once.
        return 1.0F;
    }

    std::vector<RaycastHit2D> hits;

private:
    std::uint32_t mask;
    bool triggers;
    bool closestOnly;
};

// Runs in one of two modes: with a point it tests that point and ignores the shape, and with a
// null point it tests the shape. Returning true lets the tree query go on and false ends it.
class OverlapCollector final : public b2QueryCallback {
public:
    OverlapCollector(const b2Shape* shape, const b2Transform& transform, const b2Vec2* point,
                     std::uint32_t mask, bool triggers, bool firstOnly)
        : shape(shape),
          transform(transform),
          point(point),
          mask(mask),
          triggers(triggers),
          firstOnly(firstOnly) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* collider = ColliderOf(*fixture);
        if (collider == nullptr || !InMask(*collider, mask) || (!triggers && fixture->IsSensor())) {
            return true;
        }
        // A collider with several fixtures is listed once, and the exact test is skipped for the
        // rest of them.
        if (std::find(found.begin(), found.end(), collider) != found.end()) {
            return true;
        }
        // The tree reports fattened boxes: test the shapes themselves.
        bool overlaps = false;
        // Box2D's edge and chain shapes have no inside and answer false, so a point query does not
        // find them.
        if (point != nullptr) {
            overlaps = fixture->TestPoint(*point);
        } else {
            const b2Shape* other = fixture->GetShape();
            // A chain shape has one child per segment, while circles and polygons have a single
            // child. The loop stops at the first child that overlaps.
            for (int32 child = 0; child < other->GetChildCount() && !overlaps; ++child) {
                overlaps = b2TestOverlap(shape, 0, other, child, transform,
                                         fixture->GetBody()->GetTransform());
            }
        }
        if (overlaps) {
            found.push_back(collider);
        }
        return !(overlaps && firstOnly);
    }

    std::vector<Collider2D*> found;

private:
    // Borrowed, like the point below: both live in the caller and need to last only for the one
    // query.
    const b2Shape* shape;
    b2Transform transform;
    const b2Vec2* point;
    std::uint32_t mask;
    bool triggers;
    bool firstOnly;
};

}  // namespace

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                                    float distance, std::uint32_t layerMask) const {
    std::vector<RaycastHit2D> hits;
    const float length = glm::length(direction);
    // Written as a negated comparison so that NaN is refused as well; a plain test for zero or
    // less would let it through. A zero direction must not reach the division below.
    if (!(length > 0.0F) || !(distance > 0.0F) || !detail::Finite(origin) ||
        !std::isfinite(length)) {
        return std::nullopt;
    }
    // Direction gives only the heading, and its length is divided out. From (0, 0) with direction
    // (0, 5) and distance 10 the end is (0, 10), so a hit at fraction 0.3 has a Distance of 3. An
    // infinite distance is accepted and cut to the cap, which keeps the end point finite.
    const glm::vec2 end = origin + direction / length * std::min(distance, 1.0e6F);
    RayCollector collector(layerMask, settings.QueriesHitTriggers, true);
    world->RayCast(&collector, ToB2(origin), ToB2(end));
    if (collector.hits.empty()) {
        return std::nullopt;
    }
    RaycastHit2D hit = collector.hits.front();
    hit.Distance = hit.Fraction * glm::length(end - origin);
    return hit;
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                                     float distance,
                                                     std::uint32_t layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 0.0F) || !(distance > 0.0F) || !detail::Finite(origin) ||
        !std::isfinite(length)) {
        return {};
    }
    const glm::vec2 end = origin + direction / length * std::min(distance, 1.0e6F);
    RayCollector collector(layerMask, settings.QueriesHitTriggers, false);
    world->RayCast(&collector, ToB2(origin), ToB2(end));
    // Hits arrive in the order of Box2D's tree, so they are sorted from near to far; those at
    // equal fractions keep the order in which they arrived.
    std::stable_sort(
        collector.hits.begin(), collector.hits.end(),
        [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.Fraction < b.Fraction; });
    for (RaycastHit2D& hit : collector.hits) {
        hit.Distance = hit.Fraction * glm::length(end - origin);
    }
    return collector.hits;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(glm::vec2 point,
                                                         std::uint32_t layerMask) const {
    if (!detail::Finite(point)) {
        return {};
    }
    const b2Vec2 at = ToB2(point);
    OverlapCollector collector(nullptr, b2Transform(), &at, layerMask, settings.QueriesHitTriggers,
                               false);
    b2AABB box;
    // The tree is queried with a box, so the point gets a tiny margin. This only picks candidates;
    // TestPoint decides with the exact point.
    box.lowerBound = at - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = at + b2Vec2(b2_linearSlop, b2_linearSlop);
    world->QueryAABB(&collector, box);
    return collector.found;
}

// With several colliders at the point, the result is the first one the tree reported, which says
// nothing about distance or drawing order.
Collider2D* PhysicsWorld2D::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) const {
    const std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

// The address must be that of a b2Shape with a single child, such as a circle or polygon, since
// only child 0 is measured and tested. The angle is in radians here, while OverlapBoxAll takes
// degrees.
std::vector<Collider2D*> PhysicsWorld2D::Overlapping(const void* shapeAddress, glm::vec2 centre,
                                                     float angleRadians, std::uint32_t layerMask,
                                                     bool firstOnly) const {
    const auto* shape = static_cast<const b2Shape*>(shapeAddress);
    const b2Transform transform(ToB2(centre), b2Rot(angleRadians));
    b2AABB box;
    shape->ComputeAABB(&box, transform, 0);
    OverlapCollector collector(shape, transform, nullptr, layerMask, settings.QueriesHitTriggers,
                               firstOnly);
    world->QueryAABB(&collector, box);
    return collector.found;
}

// Stops at the first collider that truly overlaps, which need not be the one nearest to the
// centre. A radius that is zero, negative or not finite finds nothing.
Collider2D* PhysicsWorld2D::OverlapCircle(glm::vec2 centre, float radius,
                                          std::uint32_t layerMask) const {
    if (!detail::Finite(centre) || !(radius > 0.0F) || !std::isfinite(radius)) {
        return nullptr;
    }
    b2CircleShape circle;
    // The circle's own centre stays at the local origin; the position comes from the transform
    // made in Overlapping. Setting both would shift the circle twice.
    circle.m_radius = radius;
    const std::vector<Collider2D*> found = Overlapping(&circle, centre, 0.0F, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(glm::vec2 centre, float radius,
                                                          std::uint32_t layerMask) const {
    if (!detail::Finite(centre) || !(radius > 0.0F) || !std::isfinite(radius)) {
        return {};
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    return Overlapping(&circle, centre, 0.0F, layerMask, false);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(glm::vec2 centre, glm::vec2 size,
                                                       float angle, std::uint32_t layerMask) const {
    if (!detail::Finite(centre) || !detail::Finite(angle) || !(size.x > 0.0F) || !(size.y > 0.0F) ||
        !detail::Finite(size)) {
        return {};
    }
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of (4, 2) passes 2 and 1. Zero and negative sizes were
    // refused above, as they do not make a valid polygon.
    box.SetAsBox(size.x * 0.5F, size.y * 0.5F);
    return Overlapping(&box, centre, angle * detail::RADIANS_PER_DEGREE, layerMask, false);
}

}  // namespace engine::physics2d
