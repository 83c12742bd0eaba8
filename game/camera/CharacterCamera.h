#pragma once

// CharacterCamera: the level camera rig. It follows the driven robot along the camera rails
// (CameraRail) and glides from one rail to the next.
//
// When the scene starts it finds the CameraAim among its children and, when a robot is being
// driven, jumps to the rails' closest point to it. While enabled it publishes the camera below
// it as CurrentCamera.
//
// Each physics step, while a robot is being driven:
//   1. (rail, c) = CameraRail::ClosestPointInAllRails(robot position);
//   2. with no current rail yet, that rail becomes current;
//   3. the aim's rotation target becomes the current rail's RestrictCameraToTarget (or none);
//   4. when the winner differs from the current rail, a glide starts from the rig's position
//      and the winner becomes current (a change during a glide starts a new one from where the
//      rig is);
//   5. during a glide (TransitionBetweenRailsTime seconds) the goal moves from the glide's start
//      to c, unclamped-linearly in the glide's elapsed share; afterwards the goal is c;
//   6. the rig is smoothed towards the goal over SmoothTime (critically damped, one step).
//
// The robot: the current player's (PlayerController::CurrentPlayer), else Robot when the scene
// names one. Without a robot the rig stays where it is.

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CameraAim;
class CameraRail;

class CharacterCamera : public Utils::CustomComponent {
public:
    // Seconds.
    float TransitionBetweenRailsTime = 0.5F;
    // Seconds.
    float SmoothTime = 0.5F;
    // The transform the camera follows while no player controller is enabled.
    engine::Ref<engine::Transform> Robot;

    // The camera under the enabled character camera, or null.
    static engine::render::Camera* CurrentCamera();

    CameraRail* CurrentRail() const;
    bool IsGliding() const { return animationStart >= 0.0; }

    static void Reflect(engine::TypeBuilder<CharacterCamera>& type);

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // The robot being driven, or null.
    engine::Transform* DrivenRobot() const;

    // Physics time, seconds; -1 when no glide runs.
    double animationStart = -1.0;
    glm::vec3 animatingFrom{0.0F};
    engine::Ref<CameraRail> currentRail;
    glm::vec3 velocity{0.0F};
    engine::Ref<CameraAim> cameraAim;
    engine::Ref<engine::render::Camera> camera;
};

}  // namespace Pim
