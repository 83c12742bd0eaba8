#pragma once

// Internal: the Bullet world and the contact bookkeeping behind PhysicsWorld.

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/PhysicsWorld.h"

namespace engine::physics3d {

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

namespace detail {

// A pair of colliders touching, A the one that joined the world first.
struct ContactPair {
    std::uint64_t Key = 0;
    Collider* A = nullptr;
    Collider* B = nullptr;
    bool Trigger = false;
    // The enter was delivered (or is among the notices of this step).
    bool Reported = false;
    // Whether A (0) and B (1) have been told of the enter: an exit goes only to a side that was.
    bool Told[2] = {false, false};
    // The step in which Bullet last found the two touching.
    std::uint64_t SeenAt = 0;
    // This step's points, seen from A: normals point from B to A.
    std::vector<ContactPoint> Points;
};

struct ContactNotice {
    enum class Kind { Enter, Stay, Exit };
    Kind What = Kind::Enter;
    bool Trigger = false;
    Ref<Collider> A;
    Ref<Collider> B;
    std::uint64_t Key = 0;
    // The sides it goes to (an exit skips a side that never heard the enter).
    bool Sides[2] = {true, true};
    // Seen from A: normals point from B to A, the velocity is B's less A's.
    std::vector<ContactPoint> Points;
    glm::vec3 Velocity{0.0F};
};

class ContactBook {
public:
    std::vector<ContactPair> pairs;
    std::unordered_map<std::uint64_t, std::size_t> index;
    std::vector<ContactNotice> notices;
    std::uint64_t step = 0;

    ContactPair* Find(std::uint64_t key) {
        const auto at = index.find(key);
        return at != index.end() ? &pairs[at->second] : nullptr;
    }
    // Takes pair `i` out, keeping the index right.
    void RemoveAt(std::size_t i) {
        index.erase(pairs[i].Key);
        if (i + 1 != pairs.size()) {
            pairs[i] = std::move(pairs.back());
            index[pairs[i].Key] = i;
        }
        pairs.pop_back();
    }
};

}  // namespace detail
}  // namespace engine::physics3d
