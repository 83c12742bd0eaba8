/*
 * Turns a finger drag into the angle of a handle. Update runs a state machine once a frame: each
 * state picks a target angle, and Apply clamps it, eases the current angle towards it, turns the
 * handle and plays the sound. StartPulling and ResetToUp only change state and target, so their
 * effect shows at the next Update. Pull does the ray tests and decides when the lever is locked,
 * pulled or let go.
 */
#include "game/mechanics/PullableLever.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/NumericExtensions.h"
#include "game/input/PlayerInput.h"

namespace Pim {

namespace {

constexpr float REACH = 1000.0F;
constexpr float RADIANS_TO_DEGREES = 57.29578F;

bool Hits(const engine::physics3d::Collider* collider, const engine::Ray& ray) {
    return collider != nullptr && collider->Raycast(ray, REACH).has_value();
}

}  // namespace

void PullableLever::Start() {
    currentState = State::Idle;
    // Overrides any value set earlier, so an owner must unlock the lever after this has run.
    Pullable = false;
}

void PullableLever::StartPulling() {
    // A press is ignored while the lever is being pulled, held down or on its way back.
    if (currentState != State::Idle) {
        return;
    }
    currentState = State::Pulling;
    // Starts from the current angle, so the handle stays put until a ray gives a new target.
    targetAngle = currAngle;
}

void PullableLever::ResetToUp() {
    // Has no state test: even an idle lever passes through AnimatingBack and raises OnLeverReset
    // again.
    currentState = State::AnimatingBack;
    targetAngle = UpAngle;
}

void PullableLever::Update() {
    switch (currentState) {
        case State::Idle:
            currAngle = UpAngle;
            targetAngle = UpAngle;
            Apply(0.0F);
            // Must follow Apply, which may itself start the sound.
            LeverSound.Stop();
            break;
        case State::Pulling:
            Pull();
            break;
        case State::Pulled:
            targetAngle = DownAngle;
            Apply(SmoothTime);
            break;
        case State::AnimatingBack:
            targetAngle = UpAngle;
            Apply(AnimateBackTime);
            // Easing only creeps up on its target, so half a degree counts as arrived; Idle snaps
            // the rest on the next frame.
            if (std::abs(currAngle - UpAngle) < 0.5F) {
                currentState = State::Idle;
                OnLeverReset.Invoke();
            }
            break;
    }
}

void PullableLever::Pull() {
    const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
    // This is how a lifted finger is noticed; the slower AnimateBackTime takes over from the next
    // Update.
    if (!Utils::NumericExtensions::IsReal(pointer)) {
        currentState = State::AnimatingBack;
        targetAngle = UpAngle;
        Apply(SmoothTime);
        return;
    }
    if (const engine::render::Camera* camera = engine::render::Camera::Main()) {
        const engine::Ray ray = camera->ScreenPointToRay(pointer);
        const engine::physics3d::CapsuleCollider* cylinder = MovementCylinder.Get();
        const auto onCylinder = cylinder != nullptr ? cylinder->Raycast(ray, REACH) : std::nullopt;
        if (onCylinder) {
            const engine::Transform* handle = Lever.Get();
            const engine::Transform* space = handle != nullptr ? handle->Parent() : nullptr;
            const glm::vec3 local = space != nullptr
                                        ? space->InverseTransformPoint(onCylinder->Point)
                                        : onCylinder->Point;
            // Inverts the rotation made in Apply, where angle 0 points along -z and 90 along +y: a
            // point at y = 1, z = -1 gives 45 degrees. It uses the parent's space because the
            // handle's own space turns with it.
            targetAngle = std::atan2(local.y, -local.z) * RADIANS_TO_DEGREES;
        } else if (Hits(AboveCollider.Get(), ray)) {
            targetAngle = UpAngle;
        } else if (Hits(BelowCollider.Get(), ray)) {
            targetAngle = DownAngle;
        }
    }
    if (!Pullable) {
        // With the default angles, a locked lever dragged to 20 is held at 35.
        if (targetAngle <= MidAngle) {
            targetAngle = MidAngle;
            OnLeverCantBePulled.Invoke();
        }
        // Tested again because a listener may just have unlocked it. The target is still MidAngle
        // this frame, so with the defaults (35 against 10) the pull can complete on a later frame
        // at the earliest.
        if (!Pullable) {
            Apply(SmoothTime);
            return;
        }
    }
    if (targetAngle <= DownAngle) {
        targetAngle = DownAngle;
        // Set before the event, so a listener that calls ResetToUp keeps its AnimatingBack state.
        currentState = State::Pulled;
        OnLeverPulled.Invoke();
    }
    Apply(SmoothTime);
}

void PullableLever::Apply(const float smoothTime) {
    // std::clamp needs its lower bound first, hence min and max. With the defaults, a target of
    // 120 becomes 80.
    targetAngle =
        std::clamp(targetAngle, std::min(DownAngle, UpAngle), std::max(DownAngle, UpAngle));
    const auto step = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    if (smoothTime <= 0.0F) {
        currAngle = targetAngle;
        currVel = 0.0F;
    } else {
        // currVel carries the speed between frames; resetting it here would make the motion jerk.
        currAngle = engine::math::SmoothDamp(currAngle, targetAngle, currVel, smoothTime, step);
    }
    if (engine::Transform* handle = Lever.Get()) {
        handle->SetLocalRotation(
            glm::angleAxis(glm::radians(currAngle), glm::vec3(1.0F, 0.0F, 0.0F)));
    }
    // At 50 degrees per second and the default ratio of 0.01 the strength is 0.5.
    if (!LeverSound.SoundGroups.empty()) {
        LeverSound.Play3D(GetTransform(), std::abs(currVel) * VelocityToStrengthRatio);
    }
}

PIM_REFLECT(PullableLever, "Pim.PullableLever",
            .Base<Utils::CustomComponent>()
                .Field("Lever", &PullableLever::Lever)
                .Field("MovementCylinder", &PullableLever::MovementCylinder)
                .Field("SmoothTime", &PullableLever::SmoothTime)
                .Tooltip("seconds")
                .Field("AnimateBackTime", &PullableLever::AnimateBackTime)
                .Tooltip("seconds")
                .Field("UpAngle", &PullableLever::UpAngle)
                .Tooltip("degrees")
                .Field("MidAngle", &PullableLever::MidAngle)
                .Tooltip("degrees")
                .Field("DownAngle", &PullableLever::DownAngle)
                .Tooltip("degrees")
                .Field("AboveCollider", &PullableLever::AboveCollider)
                .Field("BelowCollider", &PullableLever::BelowCollider)
                .Field("LeverSound", &PullableLever::LeverSound)
                .Field("VelocityToStrengthRatio", &PullableLever::VelocityToStrengthRatio)
                .Field("Pullable", &PullableLever::Pullable)
                .Field("OnLeverPulled", &PullableLever::OnLeverPulled)
                .Field("OnLeverReset", &PullableLever::OnLeverReset)
                .Field("OnLeverCantBePulled", &PullableLever::OnLeverCantBePulled)
                .Method("StartPulling", &PullableLever::StartPulling)
                .Method("ResetToUp", &PullableLever::ResetToUp));

}  // namespace Pim
