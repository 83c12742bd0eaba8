#pragma once
// Conversions between the engine's forms (glm, degrees, transforms) and Box2D's (b2Vec2,
// radians), and the shape builder the colliders describe themselves to. Internal to the module.

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include <box2d/box2d.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {
class Transform;
class Object;
}  // namespace engine

namespace engine::physics2d {
class Collider2D;
}

namespace engine::physics2d::detail {

inline constexpr float DEGREES_PER_RADIAN = 180.0F / std::numbers::pi_v<float>;
inline constexpr float RADIANS_PER_DEGREE = std::numbers::pi_v<float> / 180.0F;

inline b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool Finite(float value) {
    return std::isfinite(value);
}
inline bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The collider a fixture was made for (fixtures carry it as their user data).
inline Collider2D* ColliderOf(const b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

// Whether `test` holds for one of the touching contacts of `body` (none without a body).
template <class Test>
bool AnyTouchingContact(const b2Body* body, Test test) {
    if (body == nullptr) {
        return false;
    }
    for (const b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        if (edge->contact->IsTouching() && test(*edge->contact)) {
            return true;
        }
    }
    return false;
}

// True, after a warning naming `what` and `owner`, when a value is not finite.
bool Refused(bool finite, const char* what, const Object* owner);

// A transform's pose in the plane: its world x and y, and the angle of its x axis about z.
struct Pose2D {
    glm::vec2 Position{0.0F, 0.0F};
    float Radians = 0.0F;
};
Pose2D PoseOf(const Transform& transform);

// Farthest a shape may reach from its body, metres: beyond it floats are too coarse for contacts
// and masses overflow (a box of 1e30 m makes its body's position NaN).
inline constexpr float MAX_SHAPE_REACH = 100000.0F;

// Collects a collider's pieces as Box2D shapes in its body's frame. Points come in the
// collider's local units; `toBody` takes them (offset applied first) into the body's frame.
// Pieces too small, too far or not finite are dropped with one warning naming the collider.
class ShapeBuilder {
public:
    ShapeBuilder(const glm::mat4& toBody, glm::vec2 offset, const Object* owner);

    // A convex outline (any order, up to b2_maxPolygonVertices after merging near points).
    void AddConvex(std::span<const glm::vec2> points);
    // Any simple outline: convex ones as one piece, others cut into triangles.
    void AddOutline(std::span<const glm::vec2> points);
    void AddCircle(glm::vec2 centre, float radius);
    void AddSegment(glm::vec2 a, glm::vec2 b);
    // Warns when the pieces added made no shape at all and nothing was refused yet (an edge
    // chain of one point, or of segments all too short).
    void Finish();

    const std::vector<b2PolygonShape>& Polygons() const { return polygons; }
    const std::vector<b2CircleShape>& Circles() const { return circles; }
    const std::vector<b2EdgeShape>& Edges() const { return edges; }

private:
    glm::vec2 ToBody(glm::vec2 local) const;
    void Refuse(const char* what);

    glm::mat4 toBody;
    glm::vec2 offset;
    const Object* owner;
    bool refused = false;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    std::vector<b2EdgeShape> edges;
};

}  // namespace engine::physics2d::detail
