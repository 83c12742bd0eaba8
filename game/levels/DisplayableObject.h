#pragma once

// DisplayableObject: a machine of the menu room that opens when the child taps it. Either the
// machine glides up to the main camera (object mode) or the main camera glides to the machine
// (camera mode, AnimateCameraInsteadOfObject), and back again when it closes. Only one machine is
// open or moving at a time.
//
// States: Out -> (AnimateIn) AnimatingIn -> In -> (AnimateOut) AnimatingOut -> Out. A call in
// the wrong state is ignored silently. Each move lasts Animation.Duration seconds of game time;
// each frame before its end it applies t = Animation's curve at elapsed / duration, positions by
// unclamped linear and rotations by unclamped spherical interpolation (a curve that overshoots 1
// carries the pose past its end and back), and when the duration has passed it snaps to the end
// pose. A move raises its start EventHook, then the code-side event; at its end it sets the final
// state, raises the end EventHook, the code-side event, then the caller's completion.
//
// Object mode opening: the out pose is the object's world pose now; the in pose lies
// DistanceFromCamera along the camera's forward, turned to look back at the camera with the
// camera's up. Closing returns to the out pose.
//
// Camera mode opening: the out pose is the camera's world pose now; the in pose is CameraTarget's
// (looking along its forward with its up) or, without one, DistanceFromCamera along the object's
// forward, looking back at the object with the object's up. With AnimateCameraFOV the camera's
// horizontal angle of view goes from its value now to FOVTarget (unclamped while opening); while
// closing it goes back from its value then (clamped). Closing starts from the camera's pose then.
//
// An instance counts (Instances, AnyDisplayableObjectActive) while it is enabled on an active
// object: a disabled one can neither open nor close and blocks no other. Disabling one in the
// middle of a move ends the move at once at its end pose and state, without its end events, so
// it is never left half open or stuck moving. With no main camera (an active, enabled camera
// tagged "MainCamera") a machine does not open, with a warning.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class Transform;
namespace render {
class Camera;
}
}  // namespace engine

namespace Pim {

class DisplayableObject : public Utils::CustomComponent {
public:
    enum class State { Out = 0, In = 1, AnimatingIn = 2, AnimatingOut = 3 };

    // Curve and duration of both moves; the scene gives it.
    CurveAndDuration Animation;
    // World units between the camera and the object in the open pose.
    float DistanceFromCamera = 1.0F;
    bool AnimateCameraInsteadOfObject = false;
    // Camera mode: also animate the camera's horizontal angle of view.
    bool AnimateCameraFOV = false;
    // Horizontal angle of view in the open pose, degrees.
    float FOVTarget = 35.0F;
    // Camera mode: the camera's open pose; empty for one in front of the object.
    engine::Ref<engine::Transform> CameraTarget;

    engine::EventHook<> OnAnimateInStarted;
    engine::EventHook<> OnAnimateInFinished;
    engine::EventHook<> OnAnimateOutStarted;
    engine::EventHook<> OnAnimateOutFinished;

    // Code-side listeners of the same four moments, each raised after its EventHook.
    engine::Event<> AnimateInStarted;
    engine::Event<> AnimateInFinished;
    engine::Event<> AnimateOutStarted;
    engine::Event<> AnimateOutFinished;

    State CurrentState() const { return state; }

    // Opens when this component is enabled on an active object, it is Out, and no other
    // instance is anything but Out. The completion runs after the end events.
    void AnimateIn() { AnimateIn({}); }
    void AnimateIn(std::function<void()> completion);
    // Closes when enabled and In.
    void AnimateOut() { AnimateOut({}); }
    void AnimateOut(std::function<void()> completion);
    // A tap on the machine: opens when it may, else closes when enabled and In.
    void Toggle();

    // Some enabled instance is not Out.
    static bool AnyDisplayableObjectActive();
    // Every enabled instance, in the order they were enabled.
    static std::span<DisplayableObject* const> Instances();

    PIM_REFLECTABLE(DisplayableObject);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Pose {
        glm::vec3 Position{0.0F};
        glm::quat Rotation{1.0F, 0.0F, 0.0F, 0.0F};
    };

    bool CanOpen() const;
    // The transform a move drives: the object's own, or the main camera's in camera mode.
    engine::Transform* Moved() const;
    engine::Routine Move(bool opening, std::function<void()> completion);
    // Puts the moved transform (and the camera's angle of view) at progress t of the move.
    void Apply(bool opening, float t);
    // Snaps to the end of the move and sets its final state; the events are the caller's.
    void Settle(bool opening);
    void Finish(bool opening, const std::function<void()>& completion);

    State state = State::Out;
    Pose outPose;
    Pose inPose;
    float outFOV = 0.0F;
    float inFOV = 0.0F;
    // The camera of the move under way (camera mode and the opening's look in object mode).
    engine::Ref<engine::render::Camera> camera;

    static std::vector<DisplayableObject*> instances;
};

}  // namespace Pim
