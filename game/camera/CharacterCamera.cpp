/*
 * Slides a camera rig along the rails after the driven robot. Start puts the rig straight onto the
 * closest rail point; from then on each physics step finds that point again, blends towards it
 * when the nearest rail has changed, and smooths the rig to the result. currentRail,
 * animationStart and velocity carry the motion between steps, and the rail in use also decides
 * whether the aim holds a fixed view. A shared slot publishes the camera of the rig enabled last.
 */
#include "game/camera/CharacterCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/camera/CameraAim.h"
#include "game/camera/CameraRail.h"
#include "game/player/PlayerController.h"

namespace Pim {
namespace {

engine::Ref<engine::render::Camera>& CurrentCameraSlot() {
    static engine::Ref<engine::render::Camera> current;
    return current;
}

}  // namespace

engine::render::Camera* CharacterCamera::CurrentCamera() {
    return CurrentCameraSlot().Get();
}

CameraRail* CharacterCamera::CurrentRail() const {
    return currentRail.Get();
}

engine::Transform* CharacterCamera::DrivenRobot() const {
    // The current player takes precedence; the Robot field serves only while there is none.
    if (PlayerController* player = PlayerController::CurrentPlayer()) {
        return &player->GetTransform();
    }
    return Robot.Get();
}

void CharacterCamera::OnEnable() {
    camera = GetGameObject().GetComponentInChildren<engine::render::Camera>();
    CurrentCameraSlot() = camera;
}

void CharacterCamera::OnDisable() {
    // A rig that was enabled later owns the slot by now, and its camera must survive this one
    // being disabled.
    if (CurrentCameraSlot().Get() != nullptr && CurrentCameraSlot() == camera) {
        CurrentCameraSlot().Reset();
    }
}

void CharacterCamera::Start() {
    cameraAim = GetGameObject().GetComponentInChildren<CameraAim>();
    if (const engine::Transform* robot = DrivenRobot()) {
        glm::vec3 closest{0.0F};
        CameraRail::ClosestPointInAllRails(robot->Position(), closest);
        GetTransform().SetPosition(closest);
    }
}

void CharacterCamera::FixedUpdate() {
    const engine::Transform* robot = DrivenRobot();
    if (robot == nullptr) {
        return;
    }
    engine::Transform& rig = GetTransform();
    glm::vec3 closest{0.0F};
    CameraRail* winner = CameraRail::ClosestPointInAllRails(robot->Position(), closest);
    // Taking the first rail here makes the comparison below find no change, so it is adopted
    // without a transition.
    if (currentRail.Get() == nullptr) {
        currentRail = winner;
    }
    CameraAim* aim = cameraAim.Get();
    if (aim != nullptr && currentRail.Get() != nullptr) {
        // This is set on every step, and a null passed for a rail without a restriction releases
        // the fixed view. On a change of rail currentRail is still the old one here, so the new
        // rail's view follows on the next step.
        aim->SetRotation(currentRail->RestrictCameraToTarget.Get());
    }
    const engine::GameTime& time = engine::Engine::Current().Time();
    const double now = time.Time();
    if (winner != nullptr && winner != currentRail.Get()) {
        animationStart = now;
        // A change in the middle of a transition starts a new one from where the rig is now, so
        // the blend does not jump.
        animatingFrom = rig.Position();
        currentRail = winner;
    }
    glm::vec3 goal = closest;
    if (animationStart >= 0.0) {
        const double elapsed = now - animationStart;
        // From x = 0 to x = 10 with a transition time of 2, half a second in gives a goal of 2.5.
        // A time of 0 fails this test at once, so it is not divided by.
        if (elapsed < TransitionBetweenRailsTime) {
            goal = engine::math::LerpUnclamped(
                animatingFrom, closest, static_cast<float>(elapsed / TransitionBetweenRailsTime));
        } else {
            animationStart = -1.0;
        }
    }
    // The smoothing works on top of the blend, and velocity must persist between steps for it to
    // stay continuous.
    rig.SetPosition(engine::math::SmoothDamp(rig.Position(), goal, velocity, SmoothTime,
                                             static_cast<float>(time.FixedDeltaTime())));
}

void CharacterCamera::Reflect(engine::TypeBuilder<CharacterCamera>& type) {
    type.Name("Pim.CharacterCamera")
        .Base<Utils::CustomComponent>()
        .Field("TransitionBetweenRailsTime", &CharacterCamera::TransitionBetweenRailsTime)
        .Tooltip("seconds")
        .Field("SmoothTime", &CharacterCamera::SmoothTime)
        .Tooltip("seconds")
        .Field("Robot", &CharacterCamera::Robot)
        .Tooltip("what the camera follows; the driven robot");
}

}  // namespace Pim
