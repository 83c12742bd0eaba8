/*
 * Makes the particle module known to the type registry, first its enums with a text name for each
 * value, then its records and the ParticleSystem component.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::particles {

void RegisterParticleTypes(TypeRegistry& types) {
    // Each enum value is paired with its name by hand, so a value added to the enum needs an entry
    // here too.
    types.RegisterEnum<EmitterShapeKind>("engine.particles.EmitterShapeKind",
                                         {{"Point", EmitterShapeKind::Point},
                                          {"Sphere", EmitterShapeKind::Sphere},
                                          {"Cone", EmitterShapeKind::Cone},
                                          {"Box", EmitterShapeKind::Box}});
    types.RegisterEnum<SimulationSpace>(
        "engine.particles.SimulationSpace",
        {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    types.RegisterEnum<StopBehavior>(
        "engine.particles.StopBehavior",
        {{"StopEmitting", StopBehavior::StopEmitting},
         {"StopEmittingAndClear", StopBehavior::StopEmittingAndClear}});
    types.RegisterEnum<ParticleChildren>(
        "engine.particles.ParticleChildren",
        {{"Exclude", ParticleChildren::Exclude}, {"Include", ParticleChildren::Include}});
    // ParticleSystem is the component; the others are the types of its reflected fields and of the
    // keys in its colour curve.
    types.Register<RandomRange, RandomColor, ParticleBurst, ParticleColorKey, EmitterShape,
                   ParticleSystem>();
}

}  // namespace engine::particles
