#pragma once

// CollisionCounter2D: counts the distinct objects whose colliders now touch its object's, among
// those on a layer in CollisionLayers. An object touching with two colliders, or twice, counts
// once, and it leaves the count only when the last of its collisions ends (an object that lifts
// one of two colliders off the plate is still on it); an object destroyed while touching no
// longer counts.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CollisionCounter2D : public Utils::CustomComponent {
public:
    std::uint32_t CollisionLayers = engine::physics2d::ALL_LAYERS;

    int CurrentCollisions() const;

    static void Reflect(engine::TypeBuilder<CollisionCounter2D>& type);

protected:
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::physics2d::Collision2D& collision) override;

private:
    struct Touching {
        engine::Ref<engine::GameObject> Object;
        int Collisions = 0;  // collider pairs now in contact
    };
    std::vector<Touching> currentCollisions;
};

}  // namespace Pim
