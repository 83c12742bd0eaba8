/*
 * Plays an impact sound when a collision begins and a scraping sound while it lasts, fading the
 * scrape once it ends. The enter callback works alone; the stay callback and the fade routine both
 * step SlidingStrength, which carries slidingStrength, slidingVelocity and slideStarted from one
 * physics step to the next.
 */
#include "game/audio/CollisionSound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(CollisionSound, "Pim.CollisionSound",
            .Base<Utils::CustomComponent>()
                .Field("PlayAt", &CollisionSound::PlayAt)
                .Field("Sound", &CollisionSound::Sound)
                .Field("MaxDistance", &CollisionSound::MaxDistance)
                .Field("MaxVolumeImpactMagnitude", &CollisionSound::MaxVolumeImpactMagnitude)
                .Field("SlideTimeThreshold", &CollisionSound::SlideTimeThreshold)
                .Tooltip("seconds")
                .Field("MaxSlidingVelocity", &CollisionSound::MaxSlidingVelocity)
                .Field("SlidingSmoothTime", &CollisionSound::SlidingSmoothTime)
                .Tooltip("seconds")
                .Field("SlidingSound", &CollisionSound::SlidingSound));

engine::physics2d::Body2D* CollisionSound::Body() {
    if (rb.Get() == nullptr) {
        rb = GetGameObject().GetComponentInParent<engine::physics2d::Body2D>();
    }
    return rb.Get();
}

void CollisionSound::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    const engine::Transform* listener = al.Find();
    const engine::Transform* at = PlayAt.Get();
    if (Body() == nullptr || listener == nullptr || Sound.SoundGroups.empty() || at == nullptr) {
        return;
    }
    // Measured from this object, though the sound is placed at PlayAt.
    const glm::vec3 apart = GetTransform().Position() - listener->Position();
    if (glm::dot(apart, apart) > MaxDistance * MaxDistance) {
        return;
    }
    // With the default 10, a 4 m/s hit gives 0.4 and anything from 10 m/s up gives 1.
    const float strength = std::clamp(
        glm::length(collision.RelativeVelocity()) / MaxVolumeImpactMagnitude, 0.0F, 1.0F);
    Sound.Play3D(*at, strength);
}

void CollisionSound::OnCollisionStay2D(const engine::physics2d::Collision2D& collision) {
    if (!SlidingSound.SoundGroups.empty()) {
        SlidingSound.Play3D(GetTransform(), SlidingStrength(&collision));
    }
}

void CollisionSound::OnCollisionExit2D(const engine::physics2d::Collision2D& collision) {
    static_cast<void>(collision);
    slideStarted = -1.0F;
    if (IsActiveAndEnabled()) {
        // An earlier fade must end first, or two routines would each step the shared strength and
        // fade it too fast.
        StopRoutine(fadeOut);
        fadeOut = StartRoutine(FadeOutSliding());
    }
}

void CollisionSound::OnDisable() {
    Sound.Stop();
    SlidingSound.Stop();
}

engine::Routine CollisionSound::FadeOutSliding() {
    if (SlidingSound.SoundGroups.empty()) {
        co_return;
    }
    // The smoothed strength may only creep towards 0, so the loop needs a small threshold to end.
    while (slidingStrength > 0.001F) {
        SlidingSound.Play3D(GetTransform(), SlidingStrength(nullptr));
        co_await engine::NextFixedUpdate{};
    }
    SlidingSound.Stop();
}

// Each call that reaches the end advances the smoothing by one fixed step; use
// CurrentSlidingStrength just to read the value. The early returns of 0 leave the stored strength
// and the slide's start time as they were.
float CollisionSound::SlidingStrength(const engine::physics2d::Collision2D* collision) {
    const engine::physics2d::Body2D* body = Body();
    float target = 0.0F;
    if (collision != nullptr && body != nullptr) {
        const glm::vec2 v = body->Velocity();
        if (glm::dot(v, v) < 0.0001F) {
            return 0.0F;
        }
        const auto& contacts = collision->Contacts();
        float across = 0.0F;
        const glm::vec2 between =
            contacts.size() >= 2 ? contacts[0].Point - contacts[1].Point : glm::vec2(0.0F);
        // Normalizing a zero difference would divide by zero; 1e-12 is a gap of one micrometre,
        // squared.
        if (glm::dot(between, between) > 1e-12F) {
            const glm::vec2 d = glm::normalize(between);
            // The 2D cross product gives the speed at right angles to the line through the points:
            // with d = (1, 0), v = (0.5, 0.05) gives 0.05, a slide, and v = (0.5, 0.3) gives 0.3,
            // none.
            across = std::abs(d.x * v.y - d.y * v.x);
        } else if (!contacts.empty()) {
            // One point, or two at one place (no line through them): the first point's normal.
            across = glm::dot(contacts[0].Normal, v);
        }
        if (across >= 0.1F) {
            return 0.0F;
        }
        const float now = static_cast<float>(engine::Engine::Current().Time().Time());
        if (slideStarted < 0.0F) {
            slideStarted = now;
        }
        if (now - slideStarted >= SlideTimeThreshold) {
            // At the default maximum of 1 m/s, a 0.5 m/s slide aims for 0.25.
            target = glm::dot(v, v) / (MaxSlidingVelocity * MaxSlidingVelocity);
        }
    }
    const float dt = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    slidingStrength =
        engine::math::SmoothDamp(slidingStrength, target, slidingVelocity, SlidingSmoothTime, dt);
    return slidingStrength;
}

}  // namespace Pim
