/*
 * Measures how fast the robot turns and travels and plays a wheel sound whose strength follows
 * both. Update compares the forward direction with the one kept from the last measured frame, adds
 * the agent's speed and smooths the result. The smoothed volume and its rate of change carry over
 * from frame to frame.
 */
#include "game/player/LabPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(LabPlayer, "Pim.LabPlayer",
            .Base<Utils::CustomComponent>()
                .Field("SpeedToSoundRatio", &LabPlayer::SpeedToSoundRatio)
                .Field("AngularSpeedToSoundRatio", &LabPlayer::AngularSpeedToSoundRatio)
                .Field("SmoothTime", &LabPlayer::SmoothTime)
                .Field("WheelSound", &LabPlayer::WheelSound));

namespace {

// Degrees between two directions; 0 when either has no length.
float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (!(lengths > 0.0F)) {
        return 0.0F;
    }
    // Rounding can push the cosine just past 1, where acos gives no number, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0F, 1.0F)));
}

}  // namespace

void LabPlayer::OnEnable() {
    // Starts from the present direction, so a turn made while disabled is not heard as one sudden
    // spin.
    lastFacing = GetTransform().Forward();
}

void LabPlayer::Update() {
    const auto dt = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    if (!(dt > 0.0F)) {
        return;
    }
    const glm::vec3 facing = GetTransform().Forward();
    // Unsigned: 3 degrees in 0.02 s give 150 degrees per second, which at a ratio of 0.005 adds
    // 0.75 to the target.
    currentAngularVelocity = DegreesBetween(facing, lastFacing) / dt;
    lastFacing = facing;

    if (agent.Get() == nullptr) {
        agent = GetGameObject().GetComponentInParent<engine::nav::NavMeshAgent>();
        // The search goes on each frame until an agent turns up, but the warning is given once.
        if (agent.Get() == nullptr && !warnedNoAgent) {
            warnedNoAgent = true;
            Warning("No NavMeshAgent on the robot: the wheels sound only when it turns");
        }
    }
    const float speed = agent.Get() != nullptr ? agent->CurrentSpeed() : 0.0F;
    const float target =
        std::abs(currentAngularVelocity * AngularSpeedToSoundRatio + speed * SpeedToSoundRatio);
    const float smoothed =
        engine::math::SmoothDamp(currentVolume, target, volumeVelocity, SmoothTime, dt);
    // A tuning value that is not a number leaves the volume as it was rather than spoiling it for
    // good.
    if (std::isfinite(smoothed)) {
        currentVolume = std::clamp(smoothed, 0.0F, 1.0F);
    } else {
        // SmoothDamp carries this rate into the next frame, so a spoilt value has to go as well.
        volumeVelocity = 0.0F;
    }
    WheelSound.Play3D(GetTransform(), currentVolume);
}

}  // namespace Pim
