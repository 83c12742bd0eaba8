/*
 * Moves either an object or the main camera between two poses over time. Enabled instances keep
 * themselves in a static list, and an opening is refused while one on that list is not Out.
 * AnimateIn and AnimateOut record the poses, set the state, raise the start events and start the
 * Move routine, which calls Apply once a frame and ends in Finish. Finish and OnDisable both go
 * through Settle, so a move that is cut short ends in the same pose and state as one that ran its
 * full time.
 */
#include "game/levels/DisplayableObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FieldOfView.h"

namespace Pim {

std::vector<DisplayableObject*> DisplayableObject::instances;

namespace {

double Now() {
    return engine::Engine::Current().Time().Time();
}

}  // namespace

bool DisplayableObject::AnyDisplayableObjectActive() {
    return std::any_of(instances.begin(), instances.end(), [](const DisplayableObject* instance) {
        return instance->state != State::Out;
    });
}

std::span<DisplayableObject* const> DisplayableObject::Instances() {
    return instances;
}

void DisplayableObject::OnEnable() {
    instances.push_back(this);
}

void DisplayableObject::Start() {
    state = State::Out;
}

void DisplayableObject::OnDisable() {
    // A state of In survives disabling: a machine switched off while open counts as open again as
    // soon as it is enabled.
    std::erase(instances, this);
    // The move's routine has stopped already; finish its pose and state without its events.
    if (state == State::AnimatingIn) {
        Settle(true);
    } else if (state == State::AnimatingOut) {
        Settle(false);
    }
}

bool DisplayableObject::CanOpen() const {
    return IsActiveAndEnabled() && state == State::Out && !AnyDisplayableObjectActive();
}

void DisplayableObject::Toggle() {
    if (CanOpen()) {
        AnimateIn();
    } else if (IsActiveAndEnabled() && state == State::In) {
        AnimateOut();
    }
}

engine::Transform* DisplayableObject::Moved() const {
    if (!AnimateCameraInsteadOfObject) {
        return &GetTransform();
    }
    // The reference can be empty by now. The null result makes Apply skip the pose, while the move
    // still runs on to its final state.
    engine::render::Camera* live = camera.Get();
    return live != nullptr ? &live->GetTransform() : nullptr;
}

void DisplayableObject::AnimateIn(std::function<void()> completion) {
    if (!CanOpen()) {
        // A refused call drops its completion without running it, so a caller must not wait for
        // one.
        return;
    }
    engine::render::Camera* main = engine::render::Camera::Main();
    if (main == nullptr) {
        Warning("No main camera to open towards");
        return;
    }
    // Kept for the closing too, so both moves drive the same camera even if another one becomes
    // the main camera in between.
    camera = engine::Ref<engine::render::Camera>(*main);
    const engine::Transform& eye = main->GetTransform();
    const engine::Transform& self = GetTransform();
    // Set before the start events, so a listener that tries to open a machine from inside them is
    // refused.
    state = State::AnimatingIn;
    if (!AnimateCameraInsteadOfObject) {
        outPose = {self.Position(), self.Rotation()};
        // With the eye at (0, 0, 0), its forward (0, 0, 1) and a distance of 2, the object goes to
        // (0, 0, 2) and looks along (0, 0, -2), back at the eye.
        const glm::vec3 position = eye.Position() + eye.Forward() * DistanceFromCamera;
        inPose = {position, engine::math::LookRotation(eye.Position() - position, eye.Up())};
    } else {
        outPose = {eye.Position(), eye.Rotation()};
        if (AnimateCameraFOV) {
            outFOV = engine::render::HorizontalFieldOfView(*main);
            inFOV = FOVTarget;
        }
        if (const engine::Transform* target = CameraTarget.Get()) {
            inPose = {target->Position(),
                      engine::math::LookRotation(target->Forward(), target->Up())};
        } else {
            const glm::vec3 position = self.Position() + self.Forward() * DistanceFromCamera;
            inPose = {position, engine::math::LookRotation(self.Position() - position, self.Up())};
        }
    }
    OnAnimateInStarted.Invoke();
    AnimateInStarted.Invoke();
    StartRoutine(Move(true, std::move(completion)));
}

void DisplayableObject::AnimateOut(std::function<void()> completion) {
    // A close asked for during the opening is dropped, not queued, and its completion with it.
    if (!IsActiveAndEnabled() || state != State::In) {
        return;
    }
    state = State::AnimatingOut;
    if (AnimateCameraInsteadOfObject) {
        if (engine::Transform* moved = Moved()) {
            // Starting from where the camera is now avoids a jump if it was moved while open.
            // Object mode keeps the in pose computed at the opening.
            inPose = {moved->Position(), moved->Rotation()};
        }
        if (AnimateCameraFOV && camera) {
            inFOV = engine::render::HorizontalFieldOfView(*camera.Get());
        }
    }
    OnAnimateOutStarted.Invoke();
    AnimateOutStarted.Invoke();
    StartRoutine(Move(false, std::move(completion)));
}

engine::Routine DisplayableObject::Move(bool opening, std::function<void()> completion) {
    const double start = Now();
    const float duration = Animation.Duration;
    // With a duration of 2, half a second in gives a progress of 0.25; without a curve that is
    // used as it is. The loop stops before progress reaches 1, and a duration of 0 or less skips
    // it, so the end pose comes from Finish.
    for (double elapsed = 0.0; elapsed < duration; elapsed = Now() - start) {
        const float progress = static_cast<float>(elapsed / duration);
        Apply(opening, Animation.Curve ? Animation.Curve->Evaluate(progress) : progress);
        co_await engine::NextFrame{};
    }
    Finish(opening, completion);
}

void DisplayableObject::Apply(bool opening, float t) {
    const Pose& from = opening ? outPose : inPose;
    const Pose& to = opening ? inPose : outPose;
    if (engine::Transform* moved = Moved()) {
        moved->SetPositionAndRotation(engine::math::LerpUnclamped(from.Position, to.Position, t),
                                      engine::math::SlerpUnclamped(from.Rotation, to.Rotation, t));
    }
    if (AnimateCameraInsteadOfObject && AnimateCameraFOV && camera) {
        // An overshooting curve acts on one direction only. Between 60 out and 35 in, t = 1.1
        // gives 32.5 while opening, but stays at 60 while closing.
        const float degrees = opening ? engine::math::LerpUnclamped(outFOV, inFOV, t)
                                      : engine::math::LerpClamped(inFOV, outFOV, t);
        engine::render::SetHorizontalFieldOfView(*camera.Get(), degrees);
    }
}

void DisplayableObject::Settle(bool opening) {
    // Passes 1 directly instead of asking the curve, so the end pose is exact even when the curve
    // does not end at 1.
    Apply(opening, 1.0F);
    state = opening ? State::In : State::Out;
}

void DisplayableObject::Finish(bool opening, const std::function<void()>& completion) {
    // The state is final before an end event runs, so a listener of the closing can open the next
    // machine at once.
    Settle(opening);
    if (opening) {
        OnAnimateInFinished.Invoke();
        AnimateInFinished.Invoke();
    } else {
        OnAnimateOutFinished.Invoke();
        AnimateOutFinished.Invoke();
    }
    if (completion) {
        completion();
    }
}

void DisplayableObject::Reflect(engine::TypeBuilder<DisplayableObject>& type) {
    // The casts pick the overloads without a parameter; a bare member name would be ambiguous,
    // since both methods are overloaded.
    type.Name("Pim.DisplayableObject")
        .Base<Utils::CustomComponent>()
        .Field("Animation", &DisplayableObject::Animation)
        .Field("DistanceFromCamera", &DisplayableObject::DistanceFromCamera)
        .Tooltip("world units")
        .Field("AnimateCameraInsteadOfObject", &DisplayableObject::AnimateCameraInsteadOfObject)
        .Field("AnimateCameraFOV", &DisplayableObject::AnimateCameraFOV)
        .Field("FOVTarget", &DisplayableObject::FOVTarget)
        .Tooltip("horizontal degrees")
        .Field("CameraTarget", &DisplayableObject::CameraTarget)
        .Field("OnAnimateInStarted", &DisplayableObject::OnAnimateInStarted)
        .Field("OnAnimateInFinished", &DisplayableObject::OnAnimateInFinished)
        .Field("OnAnimateOutStarted", &DisplayableObject::OnAnimateOutStarted)
        .Field("OnAnimateOutFinished", &DisplayableObject::OnAnimateOutFinished)
        .Method("AnimateIn",
                static_cast<void (DisplayableObject::*)()>(&DisplayableObject::AnimateIn))
        .Method("AnimateOut",
                static_cast<void (DisplayableObject::*)()>(&DisplayableObject::AnimateOut))
        .Method("Toggle", &DisplayableObject::Toggle);
}

}  // namespace Pim
