/*
 * Casts a ray on each fixed step, draws it, throws a character body it meets and then places the
 * hum. Awake looks for the line renderer, and without one, or without a physics world, a step does
 * nothing, the hum included. The renderer's transform gives the beam its origin and direction,
 * while the laser's own transform gives the sound its depth. The sound player object, the smoothed
 * strength and its rate of change are kept from step to step.
 */
#include "game/mechanics/Laser.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/mechanics/ContactEvents.h"
#include "game/mechanics/Flat.h"

namespace Pim {

void Laser::Awake() {
    if (!Renderer) {
        if (auto* found = GetGameObject().GetComponentInChildren<engine::render::LineRenderer>()) {
            Renderer = engine::Ref<engine::render::LineRenderer>(*found);
        }
    }
}

void Laser::Start() {
    if (engine::render::LineRenderer* line = Renderer.Get()) {
        line->Positions.assign(2, glm::vec3(0.0F));
    } else {
        Warning("No line Renderer to draw the beam with");
    }
}

void Laser::OnDisable() {
    LaserSound.FadeOut();
}

void Laser::FixedUpdate() {
    engine::render::LineRenderer* line = Renderer.Get();
    engine::physics2d::PhysicsWorld2D* world = engine::physics2d::PhysicsWorld2D::Current();
    if (line == nullptr || world == nullptr) {
        return;
    }
    const engine::Transform& transform = line->GetTransform();
    const glm::vec2 origin = Flat(transform.Position());
    const glm::vec2 direction =
        Flat(transform.TransformVector({LaserDirection.x, LaserDirection.y, 0.0F}));
    // A direction of no length, or NaN, cannot be normalised below. The step ends here, and the
    // drawn line and beamEnd keep their last values.
    if (!(glm::length(direction) > 0.0F)) {
        return;
    }
    // Both masks are joined so that a character stops the beam even if its layer is not in
    // BlockingLayers; the layer test further down tells the two kinds apart.
    const std::optional<engine::physics2d::RaycastHit2D> hit =
        world->Raycast(origin, direction, RANGE, BlockingLayers | CharacterLayers);
    // Normalising keeps the reach independent of the direction's length: from (1, 1) along (2, 0)
    // a beam that hits nothing ends at (101, 1).
    const glm::vec2 end = hit ? hit->Point : origin + glm::normalize(direction) * RANGE;
    beamEnd = end;
    const float z = transform.Position().z;
    if (line->UseWorldSpace) {
        line->Positions = {{origin.x, origin.y, z}, {end.x, end.y, z}};
    } else {
        line->Positions = {transform.InverseTransformPoint({origin.x, origin.y, z}),
                           transform.InverseTransformPoint({end.x, end.y, z})};
    }
    // Stays null for a hit on a blocking layer alone or on a collider with no body; the beam is
    // then drawn, but nothing is thrown and no event is raised.
    engine::physics2d::Body2D* body = nullptr;
    if (hit && hit->Collider != nullptr &&
        Events::PassesLayerTest(CharacterLayers, &hit->Collider->GetGameObject())) {
        body = hit->Collider->AttachedBody();
    }
    if (body != nullptr) {
        // The sign of a cross product picks the side. For d = (1, 0), b = (5, 1) gives -1 and a
        // push of (0, 1), up; b = (5, -1) gives 1 and (0, -1), down. A body centred exactly on the
        // beam gives 0 and counts as on the right.
        const glm::vec2 b = body->Position() - origin;
        const glm::vec2 d = direction;
        // Away from the beam on the body's own side: clockwise of the beam on its right.
        const glm::vec2 push =
            b.x * d.y - b.y * d.x >= 0.0F ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
        if (const engine::GameObject* effect = HitParticleEffectPrefab.Get()) {
            const glm::quat facing = engine::math::LookRotation({push.x, push.y, 0.0F});
            engine::Instantiate(*effect, {end.x, end.y, z}, facing);
        }
        // push is as long as direction, so a direction of (2, 0) with ShockSpeed 10 throws at 20.
        body->SetVelocity(ShockSpeed * push);
        OnHitCharacter.Invoke();
    }
    // A laser with no sound set skips Hum altogether, and so its warning about a missing listener.
    if (!LaserSound.SoundGroups.empty()) {
        Hum(origin, end);
    }
}

void Laser::Hum(const glm::vec2 origin, const glm::vec2 end) {
    const engine::render::Camera* listener = engine::render::Camera::Main();
    if (listener == nullptr) {
        Warning("No Audio listener in scene");
        return;
    }
    // Each end is drawn in by 3% of the length: a beam from 0 to 100 hums between 3 and 97.
    const glm::vec2 s = origin + 0.03F * (end - origin);
    const glm::vec2 e = end - 0.03F * (end - origin);
    const glm::vec2 ear = Flat(listener->GetTransform().Position());
    const glm::vec2 along = e - s;
    const float lengthSquared = glm::dot(along, along);
    // Projects the listener onto the beam and clamps to its ends; a beam of no length uses t = 0
    // rather than divide by zero. For s = (3, 0), e = (97, 0) and ear = (50, 4), t = 47 x 94 /
    // 8836 = 0.5 and nearest is (50, 0).
    const float t = lengthSquared > 0.0F
                        ? std::clamp(glm::dot(ear - s, along) / lengthSquared, 0.0F, 1.0F)
                        : 0.0F;
    const glm::vec2 nearest = s + t * along;
    // Measured in three dimensions, so the camera's depth counts: with a limit of 10, a camera 8
    // away in z still hears a beam 6 to the side.
    const float distance = glm::distance(listener->GetTransform().Position(),
                                         glm::vec3(nearest, GetTransform().Position().z));
    // Returns before the smoothing, so when the listener comes back in range the strength goes on
    // from its last value.
    if (distance > LaserSoundMaxDistance) {
        LaserSound.Stop();
        return;
    }
    const auto step = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    soundStrength = engine::math::SmoothDamp(soundStrength, distance / LaserSoundMaxDistance,
                                             soundStrengthVel, LaserSoundSmoothTime, step);
    if (!soundPlayer) {
        engine::GameObject& player = engine::GameObject::Create("Sound player", GetTransform());
        soundPlayer = engine::Ref<engine::GameObject>(player);
    }
    engine::Transform& at = soundPlayer->GetTransform();
    at.SetPosition({nearest.x, nearest.y, GetTransform().Position().z});
    LaserSound.Play3D(at, soundStrength);
}

PIM_REFLECT(Laser, "Pim.Laser",
            .Base<Utils::CustomComponent>()
                .Field("Renderer", &Laser::Renderer)
                .Field("LaserDirection", &Laser::LaserDirection)
                .Field("CharacterLayers", &Laser::CharacterLayers)
                .Field("BlockingLayers", &Laser::BlockingLayers)
                .Field("ShockSpeed", &Laser::ShockSpeed)
                .Tooltip("metres per second")
                .Field("HitParticleEffectPrefab", &Laser::HitParticleEffectPrefab)
                .Field("LaserSoundMaxDistance", &Laser::LaserSoundMaxDistance)
                .Tooltip("metres")
                .Field("LaserSoundSmoothTime", &Laser::LaserSoundSmoothTime)
                .Tooltip("seconds")
                .Field("LaserSound", &Laser::LaserSound)
                .Field("OnHitCharacter", &Laser::OnHitCharacter));

}  // namespace Pim
