#pragma once

// ParticleSystemAttractorModule: put beside a particle system, it lets the enabled
// ParticleSystemAttractors of the same ParticleSystemId pull the system's particles.
//
// One attraction step of dt seconds, for each live particle (position and velocity taken into
// world space through the system's simulation space):
//   1. for each attractor with the same id, in registry order: d = attractor − particle,
//      s = |d|²; the velocity gains d / |d| × dt × Strength / s (an inverse-square pull);
//      when s < DestroyIfCloserThan², the particle is marked to die and later attractors are
//      not asked;
//   2. the velocity goes back into the simulation space; a marked particle's Age becomes its
//      Lifetime, so the system removes it at its next step.
// A particle exactly on an attractor gets no pull (its direction is undefined) and dies there.
//
// The module runs a step each frame by the frame's game time while its system is playing; a
// ParticleSystemFixedTimestep pauses the system and calls UpdateParticleSystem with the physics
// step instead.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ParticleSystemAttractorModule : public engine::Component {
public:
    // Only attractors with this id pull the system's particles.
    std::int32_t ParticleSystemId = 0;

    // One attraction step of `seconds` (see the top of this header). Without a particle system
    // on the object, or with a time that is not finite, it does nothing.
    void UpdateParticleSystem(float seconds);

    static void Reflect(engine::TypeBuilder<ParticleSystemAttractorModule>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::particles::ParticleSystem* System();

    engine::Ref<engine::particles::ParticleSystem> system;
};

}  // namespace Pim
