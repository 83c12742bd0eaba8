/*
 * Moves the camera and the model between two poses with a state machine that Update advances by at
 * most one state per call. The reward event and StartAnimation only set a flag, which Update
 * consumes in Out and In, so a glide can begin only there. The start time and the two anchors
 * carry a glide from one Update to the next: Progress turns the time into a curve value and Glide
 * applies it. While a pose or the main camera is missing, Update leaves everything as it stands.
 */
#include "game/levels/RewardAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/levels/Treasures.h"

namespace Pim {

namespace {

// Null when there is no main camera. Glide and Update dereference the result unchecked, so
// HasPoses has to hold before either uses it.
engine::Transform* MainCamera() {
    engine::render::Camera* camera = engine::render::Camera::Main();
    return camera == nullptr ? nullptr : &camera->GetTransform();
}

// An empty object beside `of` (same parent, same local pose), holding the pose to come back to.
engine::Ref<engine::Transform> Anchor(const char* name, engine::Transform& of) {
    // The anchor goes beside the object, not under it, because a child would move along with the
    // glide. Sharing the parent also means the remembered pose follows if that parent moves
    // meanwhile.
    engine::GameObject& anchor =
        of.Parent() != nullptr ? engine::GameObject::Create(name, *of.Parent())
                               : engine::GameObject::Create(name, of.GetGameObject().GetScene());
    anchor.GetTransform().SetLocalPositionAndRotation(of.LocalPosition(), of.LocalRotation());
    return engine::Ref<engine::Transform>(anchor.GetTransform());
}

void Drop(engine::Ref<engine::Transform>& anchor) {
    if (engine::Transform* gone = anchor.Get()) {
        engine::Destroy(gone->GetGameObject());
    }
    anchor = {};
}

}  // namespace

void RewardAnimation::OnEnable() {
    // The callback captures this, so the connection is kept for OnDisable to cut.
    reward = TreasureItem::OnReward().Subscribe([this] { StartAnimation(); });
}

void RewardAnimation::OnDisable() {
    reward.Disconnect();
}

bool RewardAnimation::HasPoses() const {
    return CharacterModel && CharacterModelInTransform && CameraInTransform &&
           MainCamera() != nullptr;
}

float RewardAnimation::Progress(float& elapsed) const {
    // The subtraction is done in double and only the small difference is narrowed to float, which
    // keeps glides smooth after long game times.
    elapsed = static_cast<float>(engine::Engine::Current().Time().Time() - startTime);
    const float duration = Animation.Duration;
    // A duration of 0 or less counts as finished and avoids the division. With Duration 2 and 0.5
    // seconds gone p is 0.25; without a curve that value is used as it is.
    const float p = duration > 0.0F ? elapsed / duration : 1.0F;
    return Animation.Curve ? Animation.Curve->Evaluate(p) : p;
}

void RewardAnimation::Glide(engine::Transform& cameraFrom, engine::Transform& cameraTo,
                            engine::Transform& modelFrom, engine::Transform& modelTo,
                            float c) const {
    // Being unclamped, a curve that overshoots carries through: from 0 to 10 with c at 1.1 the
    // position is 11.
    MainCamera()->SetPosition(
        engine::math::LerpUnclamped(cameraFrom.Position(), cameraTo.Position(), c));
    engine::Transform& model = *CharacterModel.Get();
    model.SetPosition(engine::math::LerpUnclamped(modelFrom.Position(), modelTo.Position(), c));
    model.SetRotation(engine::math::SlerpUnclamped(modelFrom.Rotation(), modelTo.Rotation(), c));
}

void RewardAnimation::Update() {
    if (!HasPoses()) {
        return;
    }
    engine::Transform& camera = *MainCamera();
    engine::Transform& model = *CharacterModel.Get();
    engine::Transform& cameraIn = *CameraInTransform.Get();
    engine::Transform& modelIn = *CharacterModelInTransform.Get();
    float elapsed = 0.0F;
    switch (currentState) {
        case State::Out:
            // This frame only records the clock and the poses. The first glide step comes with the
            // next Update, because the switch runs one case per call.
            if (startAnimation) {
                startAnimation = false;
                startTime = engine::Engine::Current().Time().Time();
                cameraOut = Anchor("cameraOut", camera);
                characterOut = Anchor("characterOut", model);
                currentState = State::AnimatingIn;
            }
            break;
        case State::AnimatingIn: {
            const float c = Progress(elapsed);
            if (!cameraOut || !characterOut) {
                currentState = State::Out;
                break;
            }
            if (elapsed < Animation.Duration) {
                Glide(*cameraOut.Get(), cameraIn, *characterOut.Get(), modelIn, c);
                break;
            }
            // Frames seldom land exactly on Duration, and the curve need not end at 1, so the end
            // pose is set directly instead of through c.
            camera.SetPosition(cameraIn.Position());
            model.SetPositionAndRotation(modelIn.Position(), modelIn.Rotation());
            startTime = -1.0;
            currentState = State::In;
            break;
        }
        case State::In:
            // Reading the targets again each frame lets the held pose follow them if they move.
            camera.SetPosition(cameraIn.Position());
            model.SetPositionAndRotation(modelIn.Position(), modelIn.Rotation());
            if (startAnimation) {
                startAnimation = false;
                startTime = engine::Engine::Current().Time().Time();
                // The anchors made on leaving Out are kept for the way back, not made anew, since
                // by now the camera and the model stand at the presentation pose.
                currentState = State::AnimatingOut;
            }
            break;
        case State::AnimatingOut: {
            const float c = Progress(elapsed);
            if (!cameraOut || !characterOut) {
                currentState = State::Out;
                break;
            }
            if (elapsed < Animation.Duration) {
                Glide(cameraIn, *cameraOut.Get(), modelIn, *characterOut.Get(), c);
                break;
            }
            // The anchors hold the only record of the return pose, so they must be read before
            // Drop destroys them.
            camera.SetPosition(cameraOut->Position());
            model.SetPositionAndRotation(characterOut->Position(), characterOut->Rotation());
            Drop(cameraOut);
            Drop(characterOut);
            startTime = -1.0;
            currentState = State::Out;
            break;
        }
    }
}

void RewardAnimation::Reflect(engine::TypeBuilder<RewardAnimation>& type) {
    type.Name("Pim.RewardAnimation")
        .Base<Utils::CustomComponent>()
        .Field("CharacterModel", &RewardAnimation::CharacterModel)
        .Field("CharacterModelInTransform", &RewardAnimation::CharacterModelInTransform)
        .Field("CameraInTransform", &RewardAnimation::CameraInTransform)
        .Field("Animation", &RewardAnimation::Animation)
        .Method("StartAnimation", &RewardAnimation::StartAnimation);
}

// The button method only raises OnKeepPlayingPressed; RewardCanvas holds no link to
// RewardAnimation, so what follows depends on the listeners hooked to the event.
void RewardCanvas::Reflect(engine::TypeBuilder<RewardCanvas>& type) {
    type.Name("Pim.RewardCanvas")
        .Field("OnKeepPlayingPressed", &RewardCanvas::OnKeepPlayingPressed)
        .Method("KeepPlayingButtonPressed", &RewardCanvas::KeepPlayingButtonPressed);
}

}  // namespace Pim
