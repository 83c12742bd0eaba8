#pragma once

// CollisionEvent: turns the start of a 3D collision into a scene event for an object that has no
// logic of its own. When a collision begins and the other object's layer bit is set in
// TriggerMask (all layers by default), OnCollisionEnterEvent is raised with the collision record.
//
// When enabled it warns "No listeners hooked up to event" if the scene wired no listener to
// OnCollisionEnterEvent; listeners that code adds at run time (the AI's collision interrupt) do
// not count, and come after the check.

#include <cstdint>

#include "engine/physics3d/Collision.h"
#include "engine/physics3d/PhysicsTypes.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Events {

class CollisionEvent : public Utils::CustomComponent {
public:
    std::uint32_t TriggerMask = engine::physics3d::ALL_LAYERS;
    engine::EventHook<engine::physics3d::Collision> OnCollisionEnterEvent;

    static void Reflect(engine::TypeBuilder<CollisionEvent>& type);

protected:
    void OnEnable() override;
    void OnCollisionEnter(const engine::physics3d::Collision& collision) override;
};

}  // namespace Pim::Events
