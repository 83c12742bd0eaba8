#pragma once

// Laser: a beam from its line renderer's position along LaserDirection (in the renderer's local
// space, scale included), up to 100 m, stopped by the first collider on a layer in BlockingLayers
// or CharacterLayers. Each physics step the line is drawn from the origin to where the beam ends,
// and a body on a character layer that the beam meets is thrown sideways, away from the beam on
// its own side, at ShockSpeed x |direction|: a character above a beam pointing right goes
// straight up, one below it straight down. Each such step spawns HitParticleEffectPrefab (if set)
// at the hit point facing the throw and raises OnHitCharacter.
//
// With a LaserSound it hums from the point of the beam nearest the listener (the main camera):
// within LaserSoundMaxDistance its strength follows distance / LaserSoundMaxDistance, smoothed
// over LaserSoundSmoothTime; beyond it the hum stops. No listener: the warning "No Audio listener
// in scene", each step, and no hum. Disabling the laser fades the hum out.
//
// Renderer, when unset, is the first line renderer on the laser's object or its children.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/EventHook.h"
#include "engine/render/LineRenderer.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Laser : public Utils::CustomComponent {
public:
    static constexpr float RANGE = 100.0F;

    engine::Ref<engine::render::LineRenderer> Renderer;
    glm::vec2 LaserDirection{1.0F, 0.0F};
    std::uint32_t CharacterLayers = 0;
    std::uint32_t BlockingLayers = engine::physics2d::ALL_LAYERS;
    // Metres per second per unit of direction length.
    float ShockSpeed = 10.0F;
    engine::Ref<engine::GameObject> HitParticleEffectPrefab;
    // Metres.
    float LaserSoundMaxDistance = 10.0F;
    // Seconds.
    float LaserSoundSmoothTime = 0.25F;
    Audio::SoundClip LaserSound;
    engine::EventHook<> OnHitCharacter;

    // Where the beam ended at the last step (world).
    glm::vec2 BeamEnd() const { return beamEnd; }
    float SoundStrength() const { return soundStrength; }

    static void Reflect(engine::TypeBuilder<Laser>& type);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Hum(glm::vec2 origin, glm::vec2 end);

    glm::vec2 beamEnd{0.0F, 0.0F};
    engine::Ref<engine::GameObject> soundPlayer;
    float soundStrength = 0.0F;
    float soundStrengthVel = 0.0F;
};

}  // namespace Pim
