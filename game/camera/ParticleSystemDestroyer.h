#pragma once

// ParticleSystemDestroyer: removes an effect object once its particles have finished. The first
// frame only finds the particle system beside it (so a system that plays on awake has started);
// from the next frame on, the whole object is destroyed in the first frame that finds the system
// no longer playing (stopped with its last particle gone, or paused). An object without a
// particle system is reported once and left alone.

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ParticleSystemDestroyer : public Utils::CustomComponent {
public:
    static void Reflect(engine::TypeBuilder<ParticleSystemDestroyer>& type);

protected:
    void Update() override;

private:
    engine::Ref<engine::particles::ParticleSystem> system;
    bool lookedUp = false;
};

}  // namespace Pim
