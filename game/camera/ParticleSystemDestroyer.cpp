/*
 * Waits for the particle system on its object to stop playing and then destroys the object, using
 * the first update only for the lookup.
 */
#include "game/camera/ParticleSystemDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void ParticleSystemDestroyer::Update() {
    if (!lookedUp) {
        // Set before the lookup, so a failed search is neither repeated nor reported again.
        lookedUp = true;
        system = GetComponent<engine::particles::ParticleSystem>();
        if (system.Get() == nullptr) {
            Warning("No particle system to wait for; the object stays");
        }
        return;
    }
    const engine::particles::ParticleSystem* particles = system.Get();
    if (particles != nullptr && !particles->IsPlaying()) {
        engine::Destroy(GetGameObject());
    }
}

void ParticleSystemDestroyer::Reflect(engine::TypeBuilder<ParticleSystemDestroyer>& type) {
    type.Name("Pim.ParticleSystemDestroyer").Base<Utils::CustomComponent>();
}

}  // namespace Pim
