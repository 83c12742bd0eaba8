#pragma once

// ParticleSystemAttractor: a point that pulls the particles of matching systems towards it and
// takes them away once they come close (sparks flying into a counter). It does nothing itself:
// systems with a ParticleSystemAttractorModule of the same ParticleSystemId read the enabled
// attractors in the order they were enabled and apply the pull in their own step.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ParticleSystemAttractor : public engine::Component {
public:
    // Only systems whose module carries the same id are pulled.
    std::int32_t ParticleSystemId = 0;
    // The pull on a particle at distance r is Strength / r² units per second per second.
    float Strength = 1000.0F;
    // World units: a particle nearer than this dies in the step that finds it there.
    float DestroyIfCloserThan = 0.5F;

    // The enabled attractors, in the order they were enabled (an attractor enabled again goes to
    // the end). Entries whose attractor is gone read empty only between a destroy and the
    // disable that removes them, which never spans a step.
    static const std::vector<engine::Ref<ParticleSystemAttractor>>& Instances();

    static void Reflect(engine::TypeBuilder<ParticleSystemAttractor>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Pim
