#pragma once

// Zones that change the bodies inside their trigger, one entry per body (TrackedBodies.h):
//
// TimeWarp slows them: each physics step every body still faster than TimeModifier has its
// velocity and angular velocity scaled by a = TimeModifier^(step / PhaseInTime) and its gravity
// scale by a^2, never past TimeModifier, and each ITimeWarpListener on the body and below it is
// told the body's factor. After PhaseInTime a body moves at TimeModifier of its speed under
// TimeModifier^2 of its gravity. Leaving undoes the factor and tells the listeners 1. A
// TimeModifier of 0 or less would stop bodies for good (and undoing it divide by zero), so it is
// taken as 0.01.
//
// GravityModifier sets the gravity scale of each body inside to GravityScale and gives it back
// its own when it leaves.
//
// Stunner stuns the character whose body enters or stays in it for StunTime seconds (so the stun
// lasts StunTime after leaving).
//
// A body that leaves a zone that never saw it enter is reported as a warning and left alone.
// Disabling a time warp or gravity zone gives every body inside back what the zone took.

#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"
#include "game/mechanics/TrackedBodies.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class TimeWarp : public Utils::CustomComponent {
public:
    float TimeModifier = 0.5F;
    // Seconds.
    float PhaseInTime = 1.0F;

    // The factor the body moves at inside (1 for a body not inside).
    float VelocityMultiplier(const engine::physics2d::Body2D& body);

    static void Reflect(engine::TypeBuilder<TimeWarp>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Tracked {
        float VelocityMultiplier = 1.0F;
        std::vector<engine::Ref<engine::Component>> Listeners;
    };
    using Bodies = TrackedBodies<Tracked>;

    float Modifier() const;
    static void Tell(const Tracked& tracked, float factor);
    static void Restore(Bodies::Entry& entry);

    Bodies objects;
};

class GravityModifier : public Utils::CustomComponent {
public:
    float GravityScale = 0.0F;

    static void Reflect(engine::TypeBuilder<GravityModifier>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;
    void OnDisable() override;

private:
    // The gravity scale each body had before it entered.
    TrackedBodies<float> trackedObjects;
};

class Stunner : public Utils::CustomComponent {
public:
    // Seconds.
    float StunTime = 3.0F;

    static void Reflect(engine::TypeBuilder<Stunner>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerStay2D(engine::physics2d::Collider2D& other) override;

private:
    void StunBodyOf(engine::physics2d::Collider2D& other);
};

// The warning for a body that left a zone without having entered it.
void WarnUntrackedExit(const Utils::CustomComponent& zone, const engine::physics2d::Body2D& body);

}  // namespace Pim
