/*
 * Runs one endless routine, begun in Start, that turns the speed of a 2D body into trail objects.
 * Each wait in it is a physics step, so speed and cool-down are sampled at the pace at which the
 * body moves. The trail reference is filled while a trail rides along and emptied once it has been
 * let go.
 */
#include "game/player/CharacterTrails.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(CharacterTrails, "Pim.CharacterTrails",
            .Base<Utils::CustomComponent>()
                .Field("TrailsPrefab", &CharacterTrails::TrailsPrefab)
                .Field("Lifetime", &CharacterTrails::Lifetime)
                .Tooltip("seconds")
                .Field("WaitBetweenTrails", &CharacterTrails::WaitBetweenTrails)
                .Tooltip("seconds")
                .Field("VelocityThreshold", &CharacterTrails::VelocityThreshold));

void CharacterTrails::Start() {
    StartRoutine(Trails());
}

// Looks the body up again as long as none is held, so a body that appears later is still found;
// without one the speed is 0.
float CharacterTrails::Speed() {
    if (body.Get() == nullptr) {
        body = GetGameObject().GetComponentInParent<engine::physics2d::Body2D>();
    }
    const engine::physics2d::Body2D* found = body.Get();
    return found != nullptr ? glm::length(found->Velocity()) : 0.0F;
}

engine::Routine CharacterTrails::Trails() {
    const auto now = [] { return engine::Engine::Current().Time().Time(); };
    while (true) {
        // Guarantees one wait per pass: with a slow body and no cool-down the loop would otherwise
        // never give control back.
        co_await engine::NextFixedUpdate{};
        if (Speed() >= VelocityThreshold) {
            trail = engine::InstantiateTemplate(TrailsPrefab, GetTransform().Position(),
                                                GetTransform().Rotation(), GetTransform());
            while (Speed() >= VelocityThreshold) {
                co_await engine::NextFixedUpdate{};
            }
            // Empty when no copy could be made or when the trail was destroyed on the way.
            if (engine::GameObject* left = trail.Get()) {
                left->GetTransform().SetParent(nullptr, engine::ParentMode::KeepWorld);
                engine::Destroy(*left, Lifetime);
            }
            trail.Reset();
        }
        const double coolingSince = now();
        while (now() - coolingSince < WaitBetweenTrails) {
            co_await engine::NextFixedUpdate{};
        }
    }
}

}  // namespace Pim
