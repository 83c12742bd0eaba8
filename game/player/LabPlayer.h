#pragma once

// LabPlayer: the wheel sound of the robot that walks the lab on the navigation mesh. When
// enabled it remembers the robot's forward direction; each frame the turn rate (degrees per
// second between the last and the current forward) and the agent's speed make a target loudness,
// |turn rate x AngularSpeedToSoundRatio + speed x SpeedToSoundRatio|, that the volume follows by
// critically damped smoothing over SmoothTime, kept within 0..1, and WheelSound plays at the robot
// with that strength. The agent is the NavMeshAgent on the robot (or above it); without one the
// speed counts as 0, with a warning.
//
// A frame in which no game time passes (time scale 0) changes nothing: no turn rate can be
// measured in it, and the volume keeps its value rather than turning into a number that never
// recovers.

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace nav {
class NavMeshAgent;
}
}  // namespace engine

namespace Pim {

class LabPlayer : public Utils::CustomComponent {
public:
    // Strength per world unit per second of the agent's speed.
    float SpeedToSoundRatio = 1.0F;
    // Strength per degree per second of turning.
    float AngularSpeedToSoundRatio = 0.005F;
    // Seconds the volume takes to follow.
    float SmoothTime = 0.5F;
    Audio::SoundClip WheelSound;

    float CurrentVolume() const { return currentVolume; }
    // Degrees per second of the last frame that measured it.
    float CurrentAngularVelocity() const { return currentAngularVelocity; }

    static void Reflect(engine::TypeBuilder<LabPlayer>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float currentVolume = 0.0F;
    float volumeVelocity = 0.0F;
    float currentAngularVelocity = 0.0F;
    glm::vec3 lastFacing{0.0F, 0.0F, 1.0F};
    engine::Ref<engine::nav::NavMeshAgent> agent;
    bool warnedNoAgent = false;
};

}  // namespace Pim
