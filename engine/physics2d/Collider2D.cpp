/*
 * Turns collider components into Box2D fixtures and keeps them matched to the component's fields.
 * Enabling a collider hands it to the current physics world; Build picks an owner, either the
 * b2Body of the nearest active Body2D or a static body made for this collider alone, then lets the
 * subclass's MakeShape supply pieces and creates one fixture per piece. Setters that change
 * geometry or the trigger flag replace all the fixtures through Rebuild, while density, friction,
 * bounciness and layers are updated on the live ones. Unbuild undoes Build but keeps the world
 * pointer, which is what allows a rebuild.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "engine/physics2d/detail/Box2DForms.h"

namespace engine::physics2d {

using detail::ColliderOf;
using detail::Finite;
using detail::Refused;
using detail::ToB2;
using detail::ToGlm;

// Not creatable because MakeShape is pure virtual. The properties are bound to the setters, so a
// value written through reflection gets the same checks and rebuilds as one set by code.
PIM_REFLECT(Collider2D, "engine.physics2d.Collider2D",
            .NotCreatable()
                .Property("IsTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
                .Property("Offset", &Collider2D::Offset, &Collider2D::SetOffset)
                .Tooltip("local units")
                .Property("Density", &Collider2D::Density, &Collider2D::SetDensity)
                .Tooltip("kilograms per square metre")
                .Property("Friction", &Collider2D::Friction, &Collider2D::SetFriction)
                .Property("Bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness)
                .Property("CollisionLayers", &Collider2D::CollisionLayers,
                          &Collider2D::SetCollisionLayers)
                .Tooltip("layer mask of the colliders it may touch")
                .Method("SetIsTrigger", &Collider2D::SetIsTrigger)
                .Method("Rebuild", &Collider2D::Rebuild));

PIM_REFLECT(BoxCollider2D, "engine.physics2d.BoxCollider2D",
            .Base<Collider2D>()
                .Property("Size", &BoxCollider2D::Size, &BoxCollider2D::SetSize)
                .Tooltip("local units"));

PIM_REFLECT(CircleCollider2D, "engine.physics2d.CircleCollider2D",
            .Base<Collider2D>()
                .Property("Radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius)
                .Tooltip("local units"));

PIM_REFLECT(CapsuleCollider2D, "engine.physics2d.CapsuleCollider2D",
            .Base<Collider2D>()
                .Property("Size", &CapsuleCollider2D::Size, &CapsuleCollider2D::SetSize)
                .Tooltip("local units")
                .Property("Direction", &CapsuleCollider2D::Direction,
                          &CapsuleCollider2D::SetDirection));

PIM_REFLECT(PolygonCollider2D, "engine.physics2d.PolygonCollider2D",
            .Base<Collider2D>()
                .Property("Points", &PolygonCollider2D::Points, &PolygonCollider2D::SetPoints)
                .Tooltip("outline, local units"));

PIM_REFLECT(EdgeCollider2D, "engine.physics2d.EdgeCollider2D",
            .Base<Collider2D>()
                .Property("Points", &EdgeCollider2D::Points, &EdgeCollider2D::SetPoints)
                .Tooltip("chain, local units"));

Collider2D::Collider2D() = default;

// Does the same removal as OnDisable; whichever runs first nulls world, so the collider is removed
// once.
Collider2D::~Collider2D() {
    if (world != nullptr) {
        world->RemoveCollider(*this);
        world = nullptr;
    }
}

// Without a current world the world pointer stays null, so later setters store their values and
// Rebuild does nothing.
void Collider2D::OnEnable() {
    if (PhysicsWorld2D* into = PhysicsWorld2D::Current()) {
        into->AddCollider(*this);
    } else {
        Log::Warning("no 2D physics world: the collider takes no part", this);
    }
}

void Collider2D::OnDisable() {
    if (world != nullptr) {
        world->RemoveCollider(*this);
        world = nullptr;
    }
}

// The walk starts at the collider's own object, so a body there wins over one on a parent. A
// disabled body is passed over and the search goes on upward, possibly ending in null, which makes
// the collider static.
Body2D* Collider2D::NearestBody() const {
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        if (Body2D* found = at->GetGameObject().GetComponent<Body2D>()) {
            if (found->IsActiveAndEnabled()) {
                return found;
            }
        }
    }
    return nullptr;
}

b2Body* Collider2D::OwnerBody() const {
    return body != nullptr ? body->body : staticBody;
}

Body2D* Collider2D::AttachedBody() const {
    return body;
}

void Collider2D::Build(PhysicsWorld2D& into) {
    // Recorded before the early returns, so a collider still waiting for its body already knows
    // its world and Rebuild can act on it.
    world = &into;
    // A second call must not add a duplicate set of fixtures.
    if (IsBuilt()) {
        return;
    }
    Body2D* nearest = NearestBody();
    // body stays null here, so IsBuilt remains false and a later Build is not turned away by the
    // check above.
    if (nearest != nullptr && nearest->body == nullptr) {
        return;  // the body builds its colliders when it is built
    }
    const detail::Pose2D pose = detail::PoseOf(GetTransform());
    b2Body* owner = nullptr;
    if (nearest != nullptr) {
        owner = nearest->body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // Box2D asserts on a position or angle that is not finite, so a bad pose leaves the
        // definition at its default, the origin with no rotation.
        if (Finite(pose.Position) && Finite(pose.Radians)) {
            def.position = ToB2(pose.Position);
            def.angle = pose.Radians;
        }
        staticBody = into.world->CreateBody(&def);
        owner = staticBody;
        syncedPosition = pose.Position;
        syncedAngle = pose.Radians;
        seen.Remember(GetTransform());
    }
    const b2Transform& frame = owner->GetTransform();
    // The owner's frame has position and rotation but no scale. Its inverse times the object's
    // matrix maps local units into the body's frame, keeping the object's scale and its offset
    // from the body. With the body at (10, 0), unrotated, and the object at (12, 0) scaled by 2,
    // local (0.5, 0) is world (13, 0) and body (3, 0).
    const glm::mat4 bodyToWorld =
        glm::rotate(glm::translate(glm::mat4(1.0F), glm::vec3(frame.p.x, frame.p.y, 0.0F)),
                    frame.q.GetAngle(), glm::vec3(0.0F, 0.0F, 1.0F));
    detail::ShapeBuilder shape(glm::inverse(bodyToWorld) * GetTransform().LocalToWorldMatrix(),
                               offset, this);
    MakeShape(shape);
    shape.Finish();
    b2FixtureDef def;
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    // Fixtures carry the collider's raw address, so they must be destroyed before the collider is.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so the pieces may die with the local builder, and one
    // definition serves them all with just its shape pointer swapped.
    const auto add = [&](const b2Shape& piece) {
        def.shape = &piece;
        fixtures.push_back(owner->CreateFixture(&def));
    };
    for (const b2PolygonShape& piece : shape.Polygons()) {
        add(piece);
    }
    for (const b2CircleShape& piece : shape.Circles()) {
        add(piece);
    }
    for (const b2EdgeShape& piece : shape.Edges()) {
        add(piece);
    }
    // Set even when the shape yielded no pieces: the collider then counts as built with an empty
    // fixture list.
    body = nearest;
    SurfaceEffector2D* found = GetGameObject().GetComponent<SurfaceEffector2D>();
    effector = found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
    if (body != nullptr) {
        // Creating a fixture with a density makes Box2D recompute the body's mass from its
        // fixtures, so the body's own mass settings have to be applied again afterwards.
        body->RefreshMass();
    }
}

// Pairs are ended first, while the fixtures and the owner still exist. If the Body2D no longer has
// a b2Body, the owner is null and the fixture pointers are simply dropped, since Box2D destroys
// fixtures along with their body.
void Collider2D::Unbuild() {
    if (world != nullptr) {
        world->EndPairsOf(*this);
    }
    b2Body* owner = OwnerBody();
    if (owner != nullptr) {
        for (b2Fixture* fixture : fixtures) {
            owner->DestroyFixture(fixture);
        }
    }
    fixtures.clear();
    if (staticBody != nullptr) {
        staticBody->GetWorld()->DestroyBody(staticBody);
        staticBody = nullptr;
    }
    // The link is cleared before the refresh, so the collider already reads as not built, and the
    // removed fixtures no longer add to the mass.
    Body2D* was = body;
    body = nullptr;
    if (was != nullptr) {
        was->RefreshMass();
    }
}

// Looks up the owner again as well as the shape, so a collider whose object was moved under
// another body attaches to that one. Outside a world it does nothing.
void Collider2D::Rebuild() {
    if (world != nullptr) {
        PhysicsWorld2D& into = *world;
        Unbuild();
        Build(into);
    }
}

// Rebuilding ends the pairs made under the old setting instead of carrying them over to the new
// one.
void Collider2D::SetIsTrigger(bool on) {
    isTrigger = on;
    Rebuild();
}

// A refused value returns early, leaving the old offset and the existing fixtures untouched.
void Collider2D::SetOffset(glm::vec2 local) {
    if (Refused(Finite(local), "an offset", this)) {
        return;
    }
    offset = local;
    Rebuild();
}

// Negative input is stored as 0. Box2D's SetDensity does not update the body's mass by itself,
// hence the refresh at the end.
void Collider2D::SetDensity(float value) {
    if (Refused(Finite(value), "a density", this)) {
        return;
    }
    density = std::max(0.0F, value);
    for (b2Fixture* fixture : fixtures) {
        fixture->SetDensity(density);
    }
    if (body != nullptr) {
        body->RefreshMass();
    }
}

void Collider2D::SetFriction(float value) {
    if (Refused(Finite(value), "a friction", this)) {
        return;
    }
    friction = std::max(0.0F, value);
    for (b2Fixture* fixture : fixtures) {
        fixture->SetFriction(friction);
    }
    // A Box2D contact stores its mixed friction when it is created, so touching pairs would keep
    // the old value without this reset. The list belongs to the whole owner, so contacts of
    // sibling colliders are recomputed too.
    if (b2Body* owner = OwnerBody()) {
        for (b2ContactEdge* edge = owner->GetContactList(); edge != nullptr; edge = edge->next) {
            edge->contact->ResetFriction();
        }
    }
}

void Collider2D::SetBounciness(float value) {
    if (Refused(Finite(value), "a bounciness", this)) {
        return;
    }
    bounciness = std::max(0.0F, value);
    for (b2Fixture* fixture : fixtures) {
        fixture->SetRestitution(bounciness);
    }
    // Restitution is also stored in each contact, so existing ones need the same reset as for
    // friction.
    if (b2Body* owner = OwnerBody()) {
        for (b2ContactEdge* edge = owner->GetContactList(); edge != nullptr; edge = edge->next) {
            edge->contact->ResetRestitution();
        }
    }
}

// The fixtures can stay, as the mask is not copied into them; Refilter makes Box2D judge their
// existing contacts again and look for pairs it had rejected.
void Collider2D::SetCollisionLayers(std::uint32_t mask) {
    collisionLayers = mask;
    for (b2Fixture* fixture : fixtures) {
        fixture->Refilter();
    }
}

bool Collider2D::IsTouchingLayers(std::uint32_t layerMask) const {
    return detail::AnyTouchingContact(OwnerBody(), [&](const b2Contact& contact) {
        const Collider2D* a = ColliderOf(*contact.GetFixtureA());
        const Collider2D* b = ColliderOf(*contact.GetFixtureB());
        // The owner's contacts include those of sibling colliders on the same body. When neither
        // side is this collider, other is null and the contact is skipped.
        const Collider2D* other = a == this ? b : b == this ? a : nullptr;
        return other != nullptr && other->GetGameObject().InLayerMask(layerMask);
    });
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return detail::AnyTouchingContact(OwnerBody(), [&](const b2Contact& contact) {
        const Collider2D* a = ColliderOf(*contact.GetFixtureA());
        const Collider2D* b = ColliderOf(*contact.GetFixtureB());
        // Box2D decides which fixture is A and which is B, so both orders are tested.
        return (a == this && b == &other) || (a == &other && b == this);
    });
}

// One collider may be several fixtures, and a hit in one is enough. Not built, it has none and the
// answer is false; edge shapes have no interior, so an edge collider also answers false.
bool Collider2D::OverlapPoint(glm::vec2 point) const {
    return std::any_of(fixtures.begin(), fixtures.end(), [point](const b2Fixture* fixture) {
        return fixture->TestPoint(ToB2(point));
    });
}

// ---- The shapes ----

void BoxCollider2D::SetSize(glm::vec2 value) {
    if (Refused(Finite(value), "a size", this)) {
        return;
    }
    size = value;
    Rebuild();
}

void BoxCollider2D::MakeShape(detail::ShapeBuilder& shape) const {
    // A size of (2, 1) gives corners from (-1, -0.5) to (1, 0.5), listed in order round the
    // outline.
    const glm::vec2 half = size * 0.5F;
    const glm::vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    shape.AddConvex(corners);
}

void CircleCollider2D::SetRadius(float value) {
    if (Refused(Finite(value), "a radius", this)) {
        return;
    }
    radius = value;
    Rebuild();
}

void CircleCollider2D::MakeShape(detail::ShapeBuilder& shape) const {
    shape.AddCircle({0.0F, 0.0F}, radius);
}

void CapsuleCollider2D::SetSize(glm::vec2 value) {
    if (Refused(Finite(value), "a size", this)) {
        return;
    }
    size = value;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
    direction = value;
    Rebuild();
}

void CapsuleCollider2D::MakeShape(detail::ShapeBuilder& shape) const {
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    // Absolute values let a negative size component act as its magnitude.
    const float along = std::abs(vertical ? size.y : size.x);
    const float across = std::abs(vertical ? size.x : size.y);
    const float radius = across * 0.5F;
    // With no length left for a straight part, reach would be zero or negative. A vertical size of
    // (2, 1) becomes a circle of radius 1.
    if (along <= across) {
        shape.AddCircle({0.0F, 0.0F}, radius);
        return;
    }
    // Distance from the middle to each end circle's centre, so the round ends stay within the
    // length. The default vertical size (0.5, 1) has radius 0.25 and reach 0.25: circles at (0,
    // 0.25) and (0, -0.25), joined by a box 0.5 on each side, for a total height of 1.
    const float reach = along * 0.5F - radius;
    const glm::vec2 axis = vertical ? glm::vec2(0.0F, 1.0F) : glm::vec2(1.0F, 0.0F);
    const glm::vec2 side = vertical ? glm::vec2(1.0F, 0.0F) : glm::vec2(0.0F, 1.0F);
    shape.AddCircle(axis * reach, radius);
    shape.AddCircle(-axis * reach, radius);
    const glm::vec2 middle[4] = {axis * reach + side * radius, -axis * reach + side * radius,
                                 -axis * reach - side * radius, axis * reach - side * radius};
    shape.AddConvex(middle);
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> value) {
    points = std::move(value);
    Rebuild();
}

void PolygonCollider2D::MakeShape(detail::ShapeBuilder& shape) const {
    shape.AddOutline(points);
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> value) {
    points = std::move(value);
    Rebuild();
}

void EdgeCollider2D::MakeShape(detail::ShapeBuilder& shape) const {
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Three points
    // give two segments; one point or none gives no segment.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        shape.AddSegment(points[i], points[i + 1]);
    }
}

}  // namespace engine::physics2d
