#pragma once

// ParticleSystemFixedTimestep: steps a particle system with the physics instead of the frames,
// so its particles move in lockstep with the bodies around them whatever the frame rate.
//
// The system (and every active system below it) is kept paused, so the engine never advances it
// by itself. Each physics step it is advanced by exactly the physics step's duration, its
// children with it, without restarting; then, when the object has a
// ParticleSystemAttractorModule, one attraction step of the same duration runs. A paused system
// does not count as playing, so the module's own per-frame step stays idle.
//
// Play: setting it starts (true) or stops emitting (false; the particles live on and still
// move each physics step), then pauses again. When the component wakes, Play takes PlayOnAwake.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ParticleSystemAttractorModule;

class ParticleSystemFixedTimestep : public engine::Component {
public:
    bool PlayOnAwake = false;

    bool Play() const { return play; }
    void SetPlay(bool value);

    static void Reflect(engine::TypeBuilder<ParticleSystemFixedTimestep>& type);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    // Plays or stops the systems (this one and the active ones below), then pauses them.
    void Apply();

    bool play = false;
    bool awoken = false;
    engine::Ref<engine::particles::ParticleSystem> system;
    engine::Ref<ParticleSystemAttractorModule> psam;
};

}  // namespace Pim
