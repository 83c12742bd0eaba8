#include "game/camera/ParticleSystemFixedTimestep.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/camera/ParticleSystemAttractorModule.h"

namespace Pim {

void ParticleSystemFixedTimestep::Awake() {
    awoken = true;
    system = GetComponent<engine::particles::ParticleSystem>();
    psam = GetComponent<ParticleSystemAttractorModule>();
    SetPlay(PlayOnAwake);
}

void ParticleSystemFixedTimestep::SetPlay(const bool value) {
    play = value;
    // Content may set Play before the component wakes; waking applies PlayOnAwake anyway.
    if (awoken) {
        Apply();
    }
}

void ParticleSystemFixedTimestep::Apply() {
    if (system.Get() == nullptr) {
        return;
    }
    // The systems below are advanced by this one's Simulate, so they are held paused too, or
    // the engine would advance them a second time each frame.
    for (engine::particles::ParticleSystem* each :
         GetGameObject().GetComponentsInChildren<engine::particles::ParticleSystem>()) {
        if (play) {
            each->Play();
        } else {
            each->Stop(engine::particles::StopBehavior::StopEmitting);
        }
        each->Pause();
    }
}

void ParticleSystemFixedTimestep::FixedUpdate() {
    engine::particles::ParticleSystem* particles = system.Get();
    if (particles == nullptr) {
        return;
    }
    const auto step = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    particles->Simulate(step, engine::particles::ParticleChildren::Include);
    if (ParticleSystemAttractorModule* module = psam.Get()) {
        module->UpdateParticleSystem(step);
    }
}

void ParticleSystemFixedTimestep::Reflect(engine::TypeBuilder<ParticleSystemFixedTimestep>& type) {
    type.Name("Pim.ParticleSystemFixedTimestep")
        .Field("PlayOnAwake", &ParticleSystemFixedTimestep::PlayOnAwake)
        .Property("Play", &ParticleSystemFixedTimestep::Play, &ParticleSystemFixedTimestep::SetPlay)
        .Method("SetPlay", &ParticleSystemFixedTimestep::SetPlay);
}

}  // namespace Pim
