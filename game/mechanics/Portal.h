#pragma once

// Portal: one end of a pair. A body whose collider enters its trigger is watched with the side of
// the portal's local x axis it came in on (GetSide); the step its position crosses to the other
// side, it goes through: it comes out at ConnectedPortal, its velocity turned by the angle between
// the two portals' x axes and its position 0.1 m along that velocity from the exit (the body
// itself is not turned).
//
// A body on a layer in CharacterLayer is a character: OnCharacterTeleport (and Common) are raised
// and, when a stunnable character sits on it or above it and StunCharacterTime > 0, it is stunned
// for that long. Any other body is an object: this portal's OnObjectTeleportIn (and Common) are
// raised, then the exit's OnObjectTeleportOut (and Common). Either way the bodies hung on it by
// wheel joints go with it, keeping their places about it. The parts of a character, and a wheel
// held by a wheel joint on an object above it, are not watched on their own: they go with the
// body they belong to.
// A body counts once however many of its colliders are inside. A portal without its exit is
// reported once and lets bodies pass.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"
#include "game/mechanics/TrackedBodies.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Portal : public Utils::CustomComponent {
public:
    engine::Ref<Portal> ConnectedPortal;
    std::uint32_t CharacterLayer = 0;
    // Seconds; 0 stuns no one.
    float StunCharacterTime = 0.25F;
    engine::EventHook<> OnCharacterTeleport;
    engine::EventHook<> OnCharacterTeleportCommon;
    engine::EventHook<> OnObjectTeleportIn;
    engine::EventHook<> OnObjectTeleportInCommon;
    engine::EventHook<> OnObjectTeleportOut;
    engine::EventHook<> OnObjectTeleportOutCommon;

    // True when the world point lies on the non-negative side of the portal's local x axis.
    bool GetSide(glm::vec2 point) const;

    static void Reflect(engine::TypeBuilder<Portal>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;
    void FixedUpdate() override;

private:
    void Teleport(engine::physics2d::Body2D& body);
    // Turns `body`'s velocity by `degrees` and puts it at `position`.
    static void Place(engine::physics2d::Body2D& body, float degrees, glm::vec2 position);

    TrackedBodies<bool> trackedObjects;
    bool reportedNoExit = false;
};

}  // namespace Pim
