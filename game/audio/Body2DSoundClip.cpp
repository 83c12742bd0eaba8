/*
 * Turns a 2D body's motion into a strength on each physics step it is awake and drives a start, a
 * moving and a settling sound from it. isMoving says whether a movement is under way, stationary
 * counts the quiet steps it has left, and strMemory keeps its recent strengths for the settling
 * sound.
 */
#include "game/audio/Body2DSoundClip.h"

#include <cmath>
#include <numeric>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(Body2DSoundClip, "Pim.Body2DSoundClip",
            .Base<Audio::PlaySoundClip>()
                .Field("VelocityToStrength", &Body2DSoundClip::VelocityToStrength)
                .Field("AngularVelocityToStrength", &Body2DSoundClip::AngularVelocityToStrength)
                .Field("Sensitivity", &Body2DSoundClip::Sensitivity)
                .Field("NumOfFramesStationary", &Body2DSoundClip::NumOfFramesStationary)
                .Field("StartMoveSound", &Body2DSoundClip::StartMoveSound)
                .Field("StationarySound", &Body2DSoundClip::StationarySound)
                .Field("UseAllForces", &Body2DSoundClip::UseAllForces)
                .Field("MaxDistance", &Body2DSoundClip::MaxDistance));

void Body2DSoundClip::FixedSizedQueue::Enqueue(float value) {
    values.push_back(value);
    while (!values.empty() && static_cast<int>(values.size()) > Limit) {
        values.pop_front();
    }
}

// A short movement settles softly: strengths 0.6, 0.3 and 0.3 with Limit 10 give 0.12, not 0.4.
float Body2DSoundClip::FixedSizedQueue::Average() const {
    if (Limit <= 0) {
        return 0.0F;
    }
    return std::accumulate(values.begin(), values.end(), 0.0F) / static_cast<float>(Limit);
}

void Body2DSoundClip::FixedUpdate() {
    if (body.Get() == nullptr) {
        body = GetComponent<engine::physics2d::Body2D>();
        if (body.Get() == nullptr) {
            return;
        }
        // Starting from the body's present pose makes the first step's change zero instead of the
        // distance from the origin.
        previousPosition = body->Position();
        previousRotation = body->Rotation();
    }
    const engine::physics2d::Body2D& rb = *body;
    if (rb.IsSleeping()) {
        return;
    }
    const glm::vec2 position = rb.Position();
    const float rotation = rb.Rotation();
    const engine::Transform* heard = listener.Find();
    const glm::vec2 ear = heard != nullptr ? glm::vec2(heard->Position()) : position;
    const glm::vec2 apart = position - ear;
    // Nobody to hear it (no listener) counts as out of range.
    if (heard == nullptr || glm::dot(apart, apart) > MaxDistance * MaxDistance) {
        isMoving = false;
        if (Clip.IsPlaying()) {
            Clip.Stop();
        }
    } else {
        // The two modes differ in scale: at 2 m/s with 0.02 s steps the velocity gives 2 and the
        // change of position 0.04, so the factors must be tuned for the mode in use.
        const float s = UseAllForces
                            ? glm::length(rb.Velocity()) * VelocityToStrength +
                                  std::abs(rb.AngularVelocity()) * AngularVelocityToStrength
                            : glm::length(position - previousPosition) * VelocityToStrength +
                                  std::abs(rotation - previousRotation) * AngularVelocityToStrength;
        if (s > Sensitivity) {
            if (!isMoving) {
                isMoving = true;
                StartMoveSound.Play3D(GetTransform(), s);
                // Refilled only at a start, so quiet steps add up over one movement: with 3
                // allowed, the fourth quiet step settles it, even if louder steps came between.
                stationary = NumOfFramesStationary;
                strMemory.Clear();
            }
            PlaySound(s);
            strMemory.Enqueue(s);
        } else if (isMoving && stationary == 0) {
            isMoving = false;
            Clip.Stop();
            StationarySound.Play3D(GetTransform(), strMemory.Average());
        } else if (stationary > 0) {
            --stationary;
        }
    }
    // Kept up to date out of range too, so coming back into range does not count the whole way
    // travelled as one step.
    previousPosition = position;
    previousRotation = rotation;
}

}  // namespace Pim
