#pragma once

// The level-end moment. When the last treasure of a level is collected (TreasureItem::OnReward,
// heard while the component is enabled) or someone calls StartAnimation, RewardAnimation glides
// the main camera and the robot model to a presentation pose, holds them there, and at the next
// request glides them back.
//
// States: Out -> AnimatingIn -> In -> AnimatingOut -> Out, each step after a request or the end of
// a glide. A request made while gliding stays pending and starts the next glide as soon as the
// glide under way is over; a second request meanwhile changes nothing.
//
// Leaving Out it remembers the poses to return to as two empty anchor objects, beside the camera
// and beside the model (their parents, their local pose). Each glide lasts Animation.Duration
// seconds of game time; at progress p it moves by c = Animation's curve at p, positions by
// unclamped linear and the model's rotation by unclamped spherical interpolation, then snaps to
// its end. Only the camera's position moves, never its rotation. While In both are held at the
// presentation pose every frame. The anchors go when the glide back is over.
//
// RewardCanvas carries the keep-playing button of that overlay.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class Transform;
}

namespace Pim {

class RewardAnimation : public Utils::CustomComponent {
public:
    enum class State { Out = 0, AnimatingIn = 1, In = 2, AnimatingOut = 3 };

    engine::Ref<engine::Transform> CharacterModel;
    engine::Ref<engine::Transform> CharacterModelInTransform;
    engine::Ref<engine::Transform> CameraInTransform;
    CurveAndDuration Animation;

    void StartAnimation() { startAnimation = true; }

    State CurrentState() const { return currentState; }
    bool Pending() const { return startAnimation; }

    PIM_REFLECTABLE(RewardAnimation);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Progress of the glide under way through the curve; elapsed seconds in `elapsed`.
    float Progress(float& elapsed) const;
    // Places the camera and the model at c between the two poses.
    void Glide(engine::Transform& cameraFrom, engine::Transform& cameraTo,
               engine::Transform& modelFrom, engine::Transform& modelTo, float c) const;
    bool HasPoses() const;

    State currentState = State::Out;
    bool startAnimation = false;
    double startTime = -1.0;
    engine::Ref<engine::Transform> cameraOut;
    engine::Ref<engine::Transform> characterOut;
    engine::Connection reward;
};

class RewardCanvas : public engine::Component {
public:
    engine::EventHook<> OnKeepPlayingPressed;

    void KeepPlayingButtonPressed() { OnKeepPlayingPressed.Invoke(); }

    PIM_REFLECTABLE(RewardCanvas);
};

}  // namespace Pim
