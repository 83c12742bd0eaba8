#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::particles::testing {

// A headless engine at 60 frames a second with a particle system maker. The systems it makes
// stay still until played: no play on awake, no rate, particles at rest at the emitter living 1 s,
// a fixed seed.
class ParticleFixture : public engine::testing::EngineFixture {
protected:
    ParticleFixture() { RegisterParticleTypes(TypeRegistry::Instance()); }

    ParticleSystem& MakeSystem(const std::string& name = "Sparks") {
        ParticleSystem& system = GameObject::Create(name).AddComponent<ParticleSystem>();
        system.PlayOnAwake = false;
        system.RandomSeed = 7;
        system.RateOverTime = 0.0f;
        system.StartLifetime = RandomRange::Constant(1.0f);
        system.StartSpeed = RandomRange::Constant(0.0f);
        system.Shape.Kind = EmitterShapeKind::Point;
        return system;
    }
};

}  // namespace engine::particles::testing
