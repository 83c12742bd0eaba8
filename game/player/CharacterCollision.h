#pragma once

// CharacterCollision: turns the robot's bumps into effects and sounds. When one of the robot's
// collisions begins with a collider on a CollisionLayers layer, each contact point gives an
// impact of |relative velocity . normal| / MaxCollisionImpact, clamped to 0..1, and every
// CharacterCollisionEvent on the robot and below it whose layers hold the other collider's layer
// and whose Range holds the impact (bounds included) fires for that point.
//
// The events are gathered when the component is enabled. The player controller switches this
// component off while the robot is frozen.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CharacterCollisionEvent;

class CharacterCollision : public Utils::CustomComponent {
public:
    std::uint32_t CollisionLayers = engine::physics2d::ALL_LAYERS;
    // Relative speed along the normal (metres per second) that counts as impact 1.
    float MaxCollisionImpact = 10.0F;

    // The impact a contact of `normalSpeed` (metres per second along the normal) gives.
    float ImpactOf(float normalSpeed) const;

    static void Reflect(engine::TypeBuilder<CharacterCollision>& type);

protected:
    void OnEnable() override;
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;

private:
    std::vector<engine::Ref<CharacterCollisionEvent>> events;
};

}  // namespace Pim
