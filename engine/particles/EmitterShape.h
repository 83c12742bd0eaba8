#pragma once

#include <glm/vec3.hpp>

#include "engine/particles/ParticleSettings.h"

namespace engine::particles {

// Where one new particle starts and which way it leaves (a unit vector), in the emitter's local
// space.
struct Emission {
    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f, 1.0f, 0.0f};
};

// One start drawn from `shape` (ParticleSettings.h says what each kind gives). It draws from
// `random` only, so a seed gives the same starts on every run.
Emission SampleEmitterShape(const EmitterShape& shape, RandomGenerator& random);

}  // namespace engine::particles
