/*
 * Registers the particle setting structs with reflection, with tooltips and ranges on some fields,
 * and draws the random picks. The picks use the caller's generator, so their order decides which
 * particle gets which value.
 */
#include "engine/particles/ParticleSettings.h"

#include "engine/core/RandomGenerator.h"

namespace engine::particles {

PIM_REFLECT(RandomRange, "engine.particles.RandomRange",
            .Field("Min", &RandomRange::Min).Field("Max", &RandomRange::Max));

PIM_REFLECT(RandomColor, "engine.particles.RandomColor",
            .Field("Min", &RandomColor::Min).Field("Max", &RandomColor::Max));

PIM_REFLECT(ParticleBurst, "engine.particles.ParticleBurst",
            .Field("Time", &ParticleBurst::Time)
                .Tooltip("seconds into each cycle")
                .Field("Count", &ParticleBurst::Count)
                .Range(0, 100000));

PIM_REFLECT(ParticleColorKey, "engine.particles.ParticleColorKey",
            .Field("Time", &ParticleColorKey::Time)
                .Tooltip("0 at birth, 1 at death")
                .Field("Color", &ParticleColorKey::Color));

PIM_REFLECT(EmitterShape, "engine.particles.EmitterShape",
            .Field("Kind", &EmitterShape::Kind)
                .Field("Radius", &EmitterShape::Radius)
                .Tooltip("sphere and cone, local units")
                .Field("Angle", &EmitterShape::Angle)
                .Range(0, 90)
                .Tooltip("cone, degrees from the axis")
                .Field("BoxSize", &EmitterShape::BoxSize)
                .Tooltip("box, local units"));

float RandomRange::Pick(RandomGenerator& random) const {
    return random.Range(Min, Max);
}

// One draw serves all four channels, so the result stays on the line between the ends: with red
// from 0.2 to 0.6, a draw of 0.5 gives 0.4, and the other channels stand halfway too.
Color RandomColor::Pick(RandomGenerator& random) const {
    return math::LerpUnclamped(Min, Max, random.Value());
}

}  // namespace engine::particles
