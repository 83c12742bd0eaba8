#pragma once

// The contact event components: they turn 2D contacts into scene events for objects that have no
// logic of their own. Each raises its plain list and then its Common list with the same argument;
// the two are wired independently. Only contacts whose other object's layer bit is set in
// TriggerMask count (all layers by default).
//
// Collision2DEvent, when a collision begins: OnCollisionEnter2DEvent(Common) with the other
// collider, then OnCollisionEnter2DEventWithImpact(Common) with the impact: the sum over the
// contact points of |relative velocity · normal|, so a glancing touch gives about 0.
//
// Trigger2DEvent, when a collider enters its trigger: OnTriggerEnter2DEvent(Common) with it.

#include <cstdint>

#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace physics2d {
class Collider2D;
}
}  // namespace engine

namespace Pim::Events {

// Whether `object`'s layer bit is set in `mask`.
bool PassesLayerTest(std::uint32_t mask, const engine::GameObject* object);

class Collision2DEvent : public Utils::CustomComponent {
public:
    std::uint32_t TriggerMask = engine::physics2d::ALL_LAYERS;
    engine::EventHook<engine::physics2d::Collider2D*> OnCollisionEnter2DEvent;
    engine::EventHook<engine::physics2d::Collider2D*> OnCollisionEnter2DEventCommon;
    engine::EventHook<float> OnCollisionEnter2DEventWithImpact;
    engine::EventHook<float> OnCollisionEnter2DEventWithImpactCommon;

    // |relative velocity · contact normal| of one contact point.
    static float Impact(const engine::physics2d::ContactPoint2D& contact);
    // The sum of Impact over the collision's contact points.
    static float Impact(const engine::physics2d::Collision2D& collision);

    static void Reflect(engine::TypeBuilder<Collision2DEvent>& type);

protected:
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
};

class Trigger2DEvent : public Utils::CustomComponent {
public:
    std::uint32_t TriggerMask = engine::physics2d::ALL_LAYERS;
    engine::EventHook<engine::physics2d::Collider2D*> OnTriggerEnter2DEvent;
    engine::EventHook<engine::physics2d::Collider2D*> OnTriggerEnter2DEventCommon;

    static void Reflect(engine::TypeBuilder<Trigger2DEvent>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
};

}  // namespace Pim::Events
