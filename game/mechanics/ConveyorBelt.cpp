/*
 * Pushes one public speed out to the belt's parts every frame, so Stop, Reverse and Resume only
 * change Velocity and the next Update carries it to the effectors and animators. The parts are
 * looked up once, in the first Update, and kept as references that are tested before use. Update
 * also remembers the last running speed for Resume.
 */
#include "game/mechanics/ConveyorBelt.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {
namespace {

constexpr float STILL = 0.001F;

}  // namespace

void ConveyorBelt::Resume() {
    if (std::abs(Velocity) < STILL) {
        Velocity = lastRunningVelocity;
    }
}

void ConveyorBelt::Start() {
    Resume();
}

// Runs once, so parts added under the belt later are not driven. The left end's animator is kept
// separately so that Update can recognise it in the list.
void ConveyorBelt::FindParts() {
    found = true;
    if (const engine::Transform* left = LeftEnd.Get()) {
        if (auto* animator = left->GetGameObject().GetComponentInChildren<engine::Animator>()) {
            leftEndAnimator = engine::Ref<engine::Animator>(*animator);
        }
    }
    for (auto* effector :
         GetGameObject().GetComponentsInChildren<engine::physics2d::SurfaceEffector2D>()) {
        effectors.emplace_back(*effector);
    }
    for (auto* animator : GetGameObject().GetComponentsInChildren<engine::Animator>()) {
        animators.emplace_back(*animator);
    }
}

void ConveyorBelt::Update() {
    if (!found) {
        FindParts();
    }
    // After running at 2, Stop gives 0, which fails this test, so 2 is kept for Resume.
    if (std::abs(Velocity) > STILL) {
        lastRunningVelocity = Velocity;
    }
    for (const auto& effector : effectors) {
        if (engine::physics2d::SurfaceEffector2D* live = effector.Get()) {
            live->Speed = Velocity;
        }
    }
    for (const auto& animator : animators) {
        if (engine::Animator* live = animator.Get()) {
            // The left end piece is the right one mirrored: its wheels turn the other way.
            live->SetFloat("velocity", live == leftEndAnimator.Get() ? -Velocity : Velocity);
        }
    }
}

PIM_REFLECT(ConveyorBelt, "Pim.ConveyorBelt",
            .Field("Velocity", &ConveyorBelt::Velocity)
                .Tooltip("metres per second")
                .Field("LeftEnd", &ConveyorBelt::LeftEnd)
                .Method("Reverse", &ConveyorBelt::Reverse)
                .Method("Stop", &ConveyorBelt::Stop)
                .Method("Resume", &ConveyorBelt::Resume));

}  // namespace Pim
