#pragma once

// The 2D physics world: one Box2D world stepped in the engine's physics steps, with the bodies,
// colliders and joints of the loaded scenes, the contact notifications they raise and the
// queries that search them.
//
// Units at this API are metres, seconds, kilograms and degrees; Box2D's radians stay inside.
//
// Each physics step, in order:
//   1. joints that could not be built yet (a body missing) are built;
//   2. every body whose transform was moved by code since the last step is teleported there
//      (position and rotation about z), and so is every collider without a body;
//   3. Box2D steps (8 velocity and 3 position iterations);
//   4. the transform of every awake body follows its body (x, y and the rotation about z; z keeps
//      its value);
//   5. contact notifications are delivered, collision and trigger ones alike, to the active and
//      enabled components of both objects that override the hook (and to the object of each
//      collider's body when that is another one): an enter for a pair of colliders that began
//      touching in the step, a stay for every pair that was touching before it and still is, an
//      exit for a pair that stopped. Delivery works from a copy made after the step, so a
//      callback may add, disable or destroy anything; a component destroyed by an earlier
//      callback is not called.
// When a collider is disabled or destroyed, or its body's Simulated flag goes off, the pairs it
// was in end: the exits are delivered at once (for a disabled or destroyed collider) or after the
// next step (for a body that stopped being simulated), never to a destroyed component, and only
// to a side that heard the enter. A callback that ends a pair ends it for the rest of the
// delivery: what has not been told of it yet is not, except the enter the callback is hearing,
// whose other side hears that enter and then the exit, since the two did touch.
// A pair whose objects have no component that would hear it makes no notice.
//
// Collision filtering uses 32-bit layer masks (Box2D's own filter bits are 16 bits wide): two
// colliders touch when each one's layer is in the other's CollisionLayers and the world's layer
// matrix lets the two layers meet. A changed layer takes effect for contacts made afterwards.
//
// At most one world exists at a time (Current). It adds itself to the engine's systems when made
// and removes itself when destroyed; components that outlive it let go of their Box2D parts.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collision2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Joint;

namespace engine {
class Engine;
}

namespace engine::physics2d {

class Body2D;
class Collider2D;
class Joint2D;

inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFU;

struct RaycastHit2D {
    Collider2D* Collider = nullptr;
    // The collider's body (null for a collider without one).
    Body2D* Body = nullptr;
    // World point where the ray meets the collider's surface, and the surface normal there.
    glm::vec2 Point{0.0F, 0.0F};
    glm::vec2 Normal{0.0F, 0.0F};
    // Metres from the origin along the ray, and that distance over the ray's length.
    float Distance = 0.0F;
    float Fraction = 0.0F;
};

struct PhysicsSettings2D {
    // Metres per second squared.
    glm::vec2 Gravity{0.0F, -9.81F};
    int VelocityIterations = 8;
    int PositionIterations = 3;
    // Whether ray casts and overlap queries report trigger colliders.
    bool QueriesHitTriggers = true;
};

class PhysicsWorld2D final : public IEngineSystem {
public:
    explicit PhysicsWorld2D(Engine& engine, PhysicsSettings2D settings = {});
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world in use, or null when there is none.
    static PhysicsWorld2D* Current();

    void PhysicsStep(double stepSeconds) override;

    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);
    bool QueriesHitTriggers() const { return settings.QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { settings.QueriesHitTriggers = hit; }

    // The layer matrix: whether colliders on layers a and b (0..31) may touch. All may at first.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // ---- Queries (layerMask: the layers of the colliders that count) ----
    // The closest collider the ray from `origin` along `direction` meets within `distance`
    // metres. Colliders that contain the origin are not reported. Empty without a hit or for a
    // zero direction.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction,
                                        float distance = 100000.0F,
                                        std::uint32_t layerMask = ALL_LAYERS) const;
    // Every collider the ray meets, nearest first.
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                         float distance = 100000.0F,
                                         std::uint32_t layerMask = ALL_LAYERS) const;
    // Colliders whose shape contains `point`, or overlaps the circle or box, exactly (not by
    // bounding boxes), in the order Box2D finds them. `angle` is in degrees.
    Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t layerMask = ALL_LAYERS) const;
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point,
                                             std::uint32_t layerMask = ALL_LAYERS) const;
    Collider2D* OverlapCircle(glm::vec2 centre, float radius,
                              std::uint32_t layerMask = ALL_LAYERS) const;
    std::vector<Collider2D*> OverlapCircleAll(glm::vec2 centre, float radius,
                                              std::uint32_t layerMask = ALL_LAYERS) const;
    std::vector<Collider2D*> OverlapBoxAll(glm::vec2 centre, glm::vec2 size, float angle,
                                           std::uint32_t layerMask = ALL_LAYERS) const;

    // Pairs of colliders touching now (after the last step or change).
    int TouchingPairCount() const;

    // Box2D's world, for benchmarks and tests that compare with it; game code has no use for it.
    b2World& Box2DWorld() { return *world; }

private:
    friend class Body2D;
    friend class Collider2D;
    friend class Joint2D;
    class Callbacks;
    struct Pair;
    struct Notice;

    // Used by the components.
    void AddBody(Body2D& body);
    void RemoveBody(Body2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    b2Body* GroundBody() { return ground; }
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    // Ends every pair of `collider` now and delivers the exits.
    void EndPairsOf(const Collider2D& collider);

    // Contact bookkeeping, called from Box2D's callbacks.
    void Began(b2Contact& contact);
    void Ended(b2Contact& contact);
    void JointGone(b2Joint& joint);
    void FixtureGone(b2Fixture& fixture);

    void BuildPendingJoints();
    void FollowMovedTransforms();
    void WriteTransforms();
    void CollectNotices();
    void Deliver(std::vector<Notice>& notices);
    void DeliverOne(Notice& notice);
    std::vector<Collider2D*> Overlapping(const void* shape, glm::vec2 centre, float angleRadians,
                                         std::uint32_t layerMask, bool firstOnly) const;

    Engine& engine;
    PhysicsSettings2D settings;
    std::unique_ptr<Callbacks> callbacks;
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    std::uint32_t layerMatrix[32];
    std::uint32_t nextSerial = 1;
    std::vector<Body2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Joint2D*> joints;
    std::vector<Pair> pairs;
    std::unordered_map<std::uint64_t, std::size_t> pairIndex;
    std::vector<Notice> notices;
    // The pair whose enter is being delivered (0: none), and whether a callback ended it.
    std::uint64_t enterBeingDelivered = 0;
    bool enterEnded = false;
    bool stepping = false;
};

}  // namespace engine::physics2d
