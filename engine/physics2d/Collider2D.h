#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/detail/TransformMemo.h"
#include "engine/reflect/Reflect.h"

class b2Body;
class b2Fixture;

namespace engine::physics2d {

class Body2D;
class SurfaceEffector2D;
namespace detail {
class ShapeBuilder;
}

// The shape of a body, or of the static world where no body is above it: the base of the box,
// circle, capsule, polygon and edge colliders. It belongs to the nearest active Body2D on its
// object or above it; without one it is static and follows its transform when code moves it.
// Its shape is its own transform's (scale, rotation and offset from the body included) at the
// time it was built; a setter rebuilds it. A shape that reaches more than 100 km from its body, or
// is not finite, is refused with a warning.
//
// A trigger collider (IsTrigger) reports OnTriggerEnter2D/Stay2D/Exit2D instead of colliding.
class Collider2D : public Component {
public:
    PIM_REFLECTABLE(Collider2D);

    Collider2D();
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool on);
    // Local offset of the shape, in the object's own units.
    glm::vec2 Offset() const { return offset; }
    void SetOffset(glm::vec2 local);
    // Kilograms per square metre; only bodies with UseAutoMass use it.
    float Density() const { return density; }
    void SetDensity(float density);
    float Friction() const { return friction; }
    void SetFriction(float friction);
    // Restitution, 0 (no bounce) to 1.
    float Bounciness() const { return bounciness; }
    void SetBounciness(float bounciness);
    // The layers of colliders this one may touch (its own layer is its object's layer).
    std::uint32_t CollisionLayers() const { return collisionLayers; }
    void SetCollisionLayers(std::uint32_t mask);

    // The body it belongs to, or null (static, or not in a world).
    Body2D* AttachedBody() const;
    // Whether it is in a world now.
    bool IsBuilt() const { return body != nullptr || staticBody != nullptr; }

    // Whether it touches a collider on a layer in `layerMask`, or `other`, now (trigger
    // overlaps count).
    bool IsTouchingLayers(std::uint32_t layerMask = ALL_LAYERS) const;
    bool IsTouching(const Collider2D& other) const;
    // Whether a world point lies inside its shape.
    bool OverlapPoint(glm::vec2 point) const;

    // Builds the shape again from the transform and the fields (after a field was changed
    // directly, or the object moved relative to its body).
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Adds the collider's pieces in its object's local units, before Offset; called when the
    // collider is built.
    virtual void MakeShape(detail::ShapeBuilder& shape) const = 0;

private:
    friend class PhysicsWorld2D;
    friend class Body2D;
    friend class SurfaceEffector2D;

    void Build(PhysicsWorld2D& into);
    void Unbuild();
    // The nearest active and enabled Body2D on the object or above it.
    Body2D* NearestBody() const;
    b2Body* OwnerBody() const;

    PhysicsWorld2D* world = nullptr;
    std::uint32_t serial = 0;
    std::vector<b2Fixture*> fixtures;
    Body2D* body = nullptr;        // the body it is attached to, or null
    b2Body* staticBody = nullptr;  // its own static body when it has no Body2D
    SurfaceEffector2D* effector = nullptr;
    glm::vec2 syncedPosition{0.0F, 0.0F};
    float syncedAngle = 0.0F;
    detail::TransformMemo seen;
    bool isTrigger = false;
    glm::vec2 offset{0.0F, 0.0F};
    float density = 1.0F;
    float friction = 0.4F;
    float bounciness = 0.0F;
    std::uint32_t collisionLayers = ALL_LAYERS;
};

// A rectangle of Size, centred on the object (plus Offset).
class BoxCollider2D final : public Collider2D {
public:
    PIM_REFLECTABLE(BoxCollider2D);
    // Local units.
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 size);

protected:
    void MakeShape(detail::ShapeBuilder& shape) const override;

private:
    glm::vec2 size{1.0F, 1.0F};
};

// A circle of Radius (local units; a non-uniform scale uses its larger axis).
class CircleCollider2D final : public Collider2D {
public:
    PIM_REFLECTABLE(CircleCollider2D);
    float Radius() const { return radius; }
    void SetRadius(float radius);

protected:
    void MakeShape(detail::ShapeBuilder& shape) const override;

private:
    float radius = 0.5F;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

// A rectangle of Size with round ends along Direction: a circle when Size is no longer along
// Direction than across it.
class CapsuleCollider2D final : public Collider2D {
public:
    PIM_REFLECTABLE(CapsuleCollider2D);
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 size);
    CapsuleDirection2D Direction() const { return direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void MakeShape(detail::ShapeBuilder& shape) const override;

private:
    glm::vec2 size{0.5F, 1.0F};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

// A filled outline of Points (local units, in order round the outline, either way). A convex
// outline of up to eight points is one piece; a longer or concave one is cut into triangles. An
// outline that encloses no area is refused with a warning and gives no shape.
class PolygonCollider2D final : public Collider2D {
public:
    PIM_REFLECTABLE(PolygonCollider2D);
    const std::vector<glm::vec2>& Points() const { return points; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void MakeShape(detail::ShapeBuilder& shape) const override;

private:
    std::vector<glm::vec2> points{{-0.5F, -0.5F}, {0.5F, -0.5F}, {0.5F, 0.5F}, {-0.5F, 0.5F}};
};

// An open chain of line segments through Points (local units), solid from both sides; ground
// lines and slopes. Segments shorter than Box2D's tolerance are skipped; a chain left with none
// gives no shape, with a warning.
class EdgeCollider2D final : public Collider2D {
public:
    PIM_REFLECTABLE(EdgeCollider2D);
    const std::vector<glm::vec2>& Points() const { return points; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void MakeShape(detail::ShapeBuilder& shape) const override;

private:
    std::vector<glm::vec2> points{{-0.5F, 0.0F}, {0.5F, 0.0F}};
};

}  // namespace engine::physics2d
