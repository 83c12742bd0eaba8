/*
 * Keeps a Bullet collision object matched to a component's shape and world pose, and answers box,
 * nearest-point and ray queries from it. Sync is the gate: it compares the stale flag and the
 * transform stamps with the last sync, lets BuildShape turn the subclass's DescribeShape into
 * scaled Bullet sizes when needed, then writes the pose and tells the world. The queries call it
 * before they read the body, so no caller has to refresh first. This state sits behind the body
 * pointer, which is how const queries can update it.
 */
#include "engine/physics3d/Collider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/Geometry.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine::physics3d {

PIM_REFLECT(Collider, "engine.physics3d.Collider",
            .Base<Component>().NotCreatable().Field("IsTrigger", &Collider::IsTrigger));

namespace {

using Kind = Collider::LocalShape::Kind;

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// A ray must end somewhere for Bullet: as far as asked, but no farther than past the far side of
// `box`, so an unlimited ray keeps the precision of a short one.
float ReachPast(const glm::vec3& origin, const btVector3& boxMin, const btVector3& boxMax,
                const float maxDistance) {
    const glm::vec3 low = ToGlm(boxMin);
    const glm::vec3 high = ToGlm(boxMax);
    // Per axis this takes the farther of the two box planes, so its length is the distance to the
    // farthest corner, and the extra unit puts the end beyond it. From (0, 0, -10) against a box
    // of -1 to 1, far is (1, 1, 11), about 11.1 long, and the ray runs 12.1 units.
    const glm::vec3 far = glm::max(glm::abs(low - origin), glm::abs(high - origin));
    return std::min(maxDistance, glm::length(far) + 1.0F);
}

}  // namespace

Collider::Collider() : body(std::make_unique<detail::ColliderBody>()) {
    body->object.setUserPointer(this);
    body->object.setUserIndex(detail::COLLIDER_OBJECT);
}

Collider::~Collider() {
    if (body->world != nullptr) {
        body->world->Remove(*this);
    }
}

PhysicsWorld* Collider::World() const {
    return body->world;
}

Rigidbody* Collider::AttachedRigidbody() const {
    return body->attached;
}

void Collider::OnEnable() {
    // Builds the shape and pose before Add, so the world receives a finished object.
    Sync();
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (body->world != nullptr) {
        body->world->Remove(*this);
    }
}

void Collider::ShapeChanged() {
    body->shapeStale = true;
    // Before the first build the flag is enough: the first Sync builds from whatever the fields
    // say by then. Afterwards the rebuild happens at once, even for a disabled collider.
    if (body->built) {
        Sync();
    }
}

namespace detail {

bool MovedSince(const std::vector<const Transform*>& chain, const std::uint64_t stamp) {
    // An unchanged global count means that no transform moved at all, which spares the walk. With
    // stamp 40 and a count of 43 the walk decides: a parent stamped 42 gives true, a chain with
    // stamps up to 40 gives false.
    if (Transform::PoseChangeCount() == stamp) {
        return false;
    }
    for (const Transform* at : chain) {
        if (at->PoseChangeStamp() > stamp) {
            return true;
        }
    }
    return false;
}

}  // namespace detail

bool Collider::PoseChangedSinceSync() const {
    return detail::MovedSince(body->chain, body->syncedAt);
}

void Collider::Sync() const {
    const bool shapeOutOfDate = !body->built || body->shapeStale;
    if (!shapeOutOfDate && !PoseChangedSinceSync()) {
        return;
    }
    const Transform& transform = GetTransform();
    body->chain.clear();
    for (const Transform* at = &transform; at != nullptr; at = at->Parent()) {
        body->chain.push_back(at);
    }
    const glm::vec3 scale = transform.LossyScale();
    // A mere move or turn that leaves the scale equal keeps the built shape; a scale change needs
    // new sizes, since they are baked into the shape.
    const bool rebuilt = shapeOutOfDate || scale != body->builtScale;
    if (rebuilt) {
        BuildShape(scale);
    }
    // Must follow BuildShape, which sets localCenter (zero for meshes).
    body->origin = transform.TransformPoint(body->localCenter);
    body->rotation = transform.Rotation();
    body->object.setWorldTransform(btTransform(ToBullet(body->rotation), ToBullet(body->origin)));
    body->syncedAt = Transform::PoseChangeCount();
    if (body->world != nullptr) {
        // The world hears of it last, when the object already carries its new shape and pose.
        if (rebuilt) {
            body->world->Reshaped(const_cast<Collider&>(*this));
        } else {
            body->world->UpdateBox(const_cast<Collider&>(*this));
        }
    }
}

// Builds the Bullet shape with the world scale folded into its sizes, centred on the shape's
// frame (meshes keep their own coordinates, so their frame is the object's origin).
void Collider::BuildShape(const glm::vec3& worldScale) const {
    const LocalShape local = DescribeShape();
    detail::ColliderBody& b = *body;
    b.kind = local.Shape;
    b.builtScale = worldScale;
    b.built = true;
    b.shapeStale = false;
    b.localCenter = local.Center;
    b.vertices.clear();
    b.triangles.clear();
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    const glm::vec3 scale = glm::abs(worldScale);
    switch (local.Shape) {
        case Kind::Box: {
            b.halfExtents = glm::abs(local.Size) * scale * 0.5F;
            auto box = std::make_unique<btBoxShape>(ToBullet(b.halfExtents));
            // No rounding margin: the box is exactly its size to rays and overlaps.
            box->setMargin(0.0F);
            shape = std::move(box);
            break;
        }
        case Kind::Sphere:
            b.radius = std::abs(local.Radius) * MaxAbs(scale);
            shape = std::make_unique<btSphereShape>(b.radius);
            break;
        case Kind::Capsule: {
            const int axis = std::clamp(local.Direction, 0, 2);
            const float along = scale[axis];
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            b.axis = axis;
            b.radius = std::abs(local.Radius) * across;
            // Takes the caps off the scaled half height. Height 2, radius 0.5 and scale (1, 2, 1)
            // along y give radius 0.5 and 2 - 0.5 = 1.5, so Bullet gets a cylinder of 3 between
            // the cap centres. A height under twice the radius would go negative and becomes 0, a
            // ball.
            b.halfHeight = std::max(0.0F, std::abs(local.Height) * along * 0.5F - b.radius);
            const float cylinder = b.halfHeight * 2.0F;
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(b.radius, cylinder);
            } else if (axis == 1) {
                shape = std::make_unique<btCapsuleShape>(b.radius, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShapeZ>(b.radius, cylinder);
            }
            break;
        }
        case Kind::TriangleMesh:
        case Kind::ConvexHull: {
            b.localCenter = glm::vec3(0.0F);
            if (local.Vertices != nullptr) {
                for (const glm::vec3& vertex : *local.Vertices) {
                    b.vertices.push_back(vertex * worldScale);
                }
            }
            if (local.Triangles != nullptr) {
                // A copy, since the lists are only borrowed from DescribeShape and the winding may
                // be changed below.
                b.triangles = *local.Triangles;
            }
            // An odd number of mirrored axes turns every triangle's winding round; turning it
            // back keeps the faces' outsides out, where the drawn mesh shows them.
            if (worldScale.x * worldScale.y * worldScale.z < 0.0F) {
                // Scale (-1, 1, 1) turns triple (0, 1, 2) into (0, 2, 1); with two mirrored axes
                // the product is positive and nothing is swapped.
                for (std::size_t i = 0; i + 2 < b.triangles.size(); i += 3) {
                    std::swap(b.triangles[i + 1], b.triangles[i + 2]);
                }
            }
            if (b.vertices.empty()) {
                b.kind = Kind::Empty;
                break;
            }
            if (local.Shape == Kind::ConvexHull) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& vertex : b.vertices) {
                    hull->addPoint(ToBullet(vertex), false);
                }
                // No rounding margin, so the hull's box is its vertices' box.
                hull->setMargin(0.0F);
                hull->recalcLocalAabb();
                shape = std::move(hull);
                break;
            }
            mesh = std::make_unique<btTriangleMesh>();
            const auto count = static_cast<int>(b.vertices.size());
            for (std::size_t i = 0; i + 2 < b.triangles.size(); i += 3) {
                const int i0 = b.triangles[i];
                const int i1 = b.triangles[i + 1];
                const int i2 = b.triangles[i + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
                    continue;
                }
                mesh->addTriangle(ToBullet(b.vertices[static_cast<std::size_t>(i0)]),
                                  ToBullet(b.vertices[static_cast<std::size_t>(i1)]),
                                  ToBullet(b.vertices[static_cast<std::size_t>(i2)]));
            }
            if (mesh->getNumTriangles() == 0) {
                mesh.reset();
                b.kind = Kind::Empty;
                break;
            }
            // The shape reads its triangles from the mesh without owning it, so b.mesh has to live
            // as long as the shape.
            auto triangles = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            triangles->setMargin(0.0F);
            shape = std::move(triangles);
            break;
        }
        case Kind::Empty:
            break;
    }
    if (!shape) {
        // Bullet still gets a shape to hold, while the kind makes the queries here answer without
        // asking it.
        b.kind = Kind::Empty;
        shape = std::make_unique<btEmptyShape>();
    }
    // The object keeps a pointer to the shape: swap it in before the old one goes. A body's
    // compound holds the old one too, until the world rebuilds it (Reshaped).
    b.object.setCollisionShape(shape.get());
    if (b.attached != nullptr) {
        detail::RigidbodyParts& parts = *b.attached->parts;
        // With a body attached, the old shape and the mesh under it are parked with the body
        // instead of freed, because its compound still points at that shape.
        if (b.shape) {
            parts.retiredShapes.push_back(std::move(b.shape));
        }
        if (b.mesh) {
            parts.retiredMeshes.push_back(std::move(b.mesh));
        }
    }
    b.shape = std::move(shape);
    b.mesh = std::move(mesh);
}

Bounds Collider::GetBounds() const {
    Sync();
    if (body->kind == Kind::Empty) {
        return Bounds(body->origin, glm::vec3(0.0F));
    }
    btVector3 low;
    btVector3 high;
    body->shape->getAabb(body->object.getWorldTransform(), low, high);
    return Bounds::FromMinMax(ToGlm(low), ToGlm(high));
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    Sync();
    const detail::ColliderBody& b = *body;
    const glm::quat inverse = glm::inverse(b.rotation);
    // In the shape's frame the sizes already hold the world scale, so undoing position and
    // rotation is enough.
    const glm::vec3 local = inverse * (point - b.origin);
    switch (b.kind) {
        case Kind::Box:
            return b.origin + b.rotation * glm::clamp(local, -b.halfExtents, b.halfExtents);
        case Kind::Sphere: {
            const float distance = glm::length(local);
            // Also covers a point at the exact centre, so the division below never meets a zero
            // distance.
            if (distance <= b.radius) {
                return point;
            }
            return b.origin + b.rotation * (local * (b.radius / distance));
        }
        case Kind::Capsule: {
            glm::vec3 end(0.0F);
            end[b.axis] = b.halfHeight;
            // The capsule is all points within the radius of this segment. With half height 1.5
            // and radius 0.5 along y, local (3, 1, 0) has spine point (0, 1, 0) and out (3, 0, 0),
            // which shrinks to give (0.5, 1, 0).
            const glm::vec3 spine = geometry::ClosestOnSegment(local, -end, end);
            const glm::vec3 out = local - spine;
            const float distance = glm::length(out);
            if (distance <= b.radius) {
                return point;
            }
            return b.origin + b.rotation * (spine + out * (b.radius / distance));
        }
        case Kind::TriangleMesh:
        case Kind::ConvexHull:
            return b.origin + b.rotation * geometry::ClosestOnTriangles(local, b.vertices,
                                                                        b.triangles,
                                                                        b.kind == Kind::ConvexHull);
        case Kind::Empty:
            break;
    }
    return b.origin;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, const float maxDistance) const {
    // The distance test is a negated comparison, so a NaN distance is refused as well.
    if (!IsActiveAndEnabled() || !(maxDistance > 0.0F) || ray.Direction() == glm::vec3(0.0F)) {
        return std::nullopt;
    }
    Sync();
    if (body->kind == Kind::Empty) {
        return std::nullopt;
    }
    btVector3 low;
    btVector3 high;
    body->shape->getAabb(body->object.getWorldTransform(), low, high);
    const float reach = ReachPast(ray.Origin(), low, high, maxDistance);
    const btVector3 from = ToBullet(ray.Origin());
    const btVector3 to = ToBullet(ray.GetPoint(reach));
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // Rays pass through triangles seen from behind, so hits on a mesh depend on the winding that
    // BuildShape corrects for mirrored scales.
    result.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    btTransform start;
    start.setIdentity();
    start.setOrigin(from);
    btTransform end;
    end.setIdentity();
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, &body->object, body->shape.get(),
                                    body->object.getWorldTransform(), result);
    if (!result.hasHit()) {
        return std::nullopt;
    }
    // The hit fraction is relative to the stretch between from and to, so HitAlong needs this same
    // reach: 0.75 of 12 is a distance of 9.
    return HitAlong(ray, reach, result, const_cast<Collider*>(this));
}

}  // namespace engine::physics3d
