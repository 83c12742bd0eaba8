/*
 * Gives all live particles of the system beside it one rotation, taken from Target's roll and
 * rewritten every frame, so newly emitted particles are covered as well.
 */
#include "game/camera/ParticleSystemSetRotation.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void ParticleSystemSetRotation::Awake() {
    // Looked up only here; a system added to the object later is not picked up.
    system = GetComponent<engine::particles::ParticleSystem>();
}

void ParticleSystemSetRotation::Update() {
    engine::particles::ParticleSystem* particles = system.Get();
    const engine::Transform* target = Target.Get();
    if (particles == nullptr || target == nullptr) {
        return;
    }
    // The sign is turned so the particle counters the roll: 30 degrees on Target gives -30.
    const float rotation = -target->EulerAngles().z;
    for (engine::particles::Particle& particle : particles->Particles()) {
        particle.Rotation = rotation;
    }
}

void ParticleSystemSetRotation::Reflect(engine::TypeBuilder<ParticleSystemSetRotation>& type) {
    type.Name("Pim.ParticleSystemSetRotation").Field("Target", &ParticleSystemSetRotation::Target);
}

}  // namespace Pim
