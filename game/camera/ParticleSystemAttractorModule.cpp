/*
 * Applies the pull of matching attractors to the live particles of one system. Update drives it by
 * frame time while the system plays, and other code may call UpdateParticleSystem with a step of
 * its own. The step works in world space, where attractors have their positions, and converts only
 * the velocity back; it never moves a particle itself.
 */
#include "game/camera/ParticleSystemAttractorModule.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/camera/ParticleSystemAttractor.h"

namespace Pim {

void ParticleSystemAttractorModule::Awake() {
    system = GetComponent<engine::particles::ParticleSystem>();
}

// Looks again whenever the handle is empty, so a step called before Awake, or after the system was
// replaced, still finds one.
engine::particles::ParticleSystem* ParticleSystemAttractorModule::System() {
    if (system.Get() == nullptr) {
        system = GetComponent<engine::particles::ParticleSystem>();
    }
    return system.Get();
}

void ParticleSystemAttractorModule::Update() {
    engine::particles::ParticleSystem* particles = System();
    if (particles != nullptr && particles->IsPlaying()) {
        UpdateParticleSystem(static_cast<float>(engine::Engine::Current().Time().DeltaTime()));
    }
}

void ParticleSystemAttractorModule::UpdateParticleSystem(const float seconds) {
    engine::particles::ParticleSystem* particles = System();
    // A NaN or infinite step would spread into the stored velocities. A step of 0 passes: it adds
    // no pull but still marks particles that are too close.
    if (particles == nullptr || !std::isfinite(seconds)) {
        return;
    }
    const glm::mat4 toWorld = particles->SimulationToWorld();
    const glm::mat4 fromWorld = glm::inverse(toWorld);
    const auto& attractors = ParticleSystemAttractor::Instances();
    // The live particles are changed in place: the system hands them out for that.
    for (engine::particles::Particle& particle : particles->Particles()) {
        // The w of 0 leaves the translation out, as a velocity is a direction; the position below
        // uses 1 to include it.
        glm::vec3 velocity = glm::vec3(toWorld * glm::vec4(particle.Velocity, 0.0F));
        const glm::vec3 position = glm::vec3(toWorld * glm::vec4(particle.Position, 1.0F));
        bool dies = false;
        for (const engine::Ref<ParticleSystemAttractor>& entry : attractors) {
            const ParticleSystemAttractor* attractor = entry.Get();
            if (attractor == nullptr || attractor->ParticleSystemId != ParticleSystemId) {
                continue;
            }
            const glm::vec3 toAttractor = attractor->GetTransform().Position() - position;
            const float squared = glm::dot(toAttractor, toAttractor);
            if (squared > 0.0F) {
                // At distance 10 with Strength 1000 and a step of 0.02 s, squared is 100 and the
                // gain is 1000 / 100 × 0.02 = 0.2 units per second.
                velocity +=
                    toAttractor / std::sqrt(squared) * seconds * attractor->Strength / squared;
            }
            const float radius = attractor->DestroyIfCloserThan;
            // Compares squares to avoid a root: a radius of 0.5 kills below a squared distance of
            // 0.25.
            if (squared < radius * radius) {
                dies = true;
                break;
            }
        }
        // Written back for a dying particle too, with the pulls gathered up to the attractor that
        // stopped the loop.
        particle.Velocity = glm::vec3(fromWorld * glm::vec4(velocity, 0.0F));
        if (dies) {
            particle.Age = particle.Lifetime;
        }
    }
}

void ParticleSystemAttractorModule::Reflect(
    engine::TypeBuilder<ParticleSystemAttractorModule>& type) {
    type.Name("Pim.ParticleSystemAttractorModule")
        .Field("ParticleSystemId", &ParticleSystemAttractorModule::ParticleSystemId)
        .Method("UpdateParticleSystem", &ParticleSystemAttractorModule::UpdateParticleSystem);
}

}  // namespace Pim
