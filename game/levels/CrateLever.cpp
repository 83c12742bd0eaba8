/*
 * Turns a finger's vertical movement into the angle of a lever and reports when it is pulled,
 * blocked or back at the top. Update reads the pointer, picks targetAngle according to the state
 * and calls Apply, which moves currAngle towards it and turns the handle. The pulling logic works
 * on the target, so events can come before the visible handle has caught up. Its owner controls it
 * through IBoxLever, with SetPullable and ResetToUp.
 */
#include "game/levels/CrateLever.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/NumericExtensions.h"
#include "game/input/PlayerInput.h"

namespace Pim {

namespace {

// Degrees from UpAngle within which the way back counts as done.
constexpr float AT_TOP = 0.5F;

}  // namespace

// Pullable is forced off whatever it held before. BoxOpening sets it again on each frame in which
// it waits for a pull, so it does not matter which of the two starts first.
void CrateLever::Start() {
    state = State::Idle;
    Pullable = false;
    currAngle = targetAngle = UpAngle;
    currVel = 0.0F;
}

// Safe to repeat each frame: angle and speed are kept, so the easing goes on undisturbed. Called
// on a resting lever it still leads to one more OnLeverReset, and called during a pull it ends the
// grab until a finger lands anew.
void CrateLever::ResetToUp() {
    state = State::AnimatingBack;
    targetAngle = UpAngle;
}

bool CrateLever::Grabbed(const glm::vec2& pointer) const {
    const engine::physics3d::Collider* handle = Handle.Get();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    return handle != nullptr && camera != nullptr &&
           handle->Raycast(camera->ScreenPointToRay(pointer), TOUCH_RAY_LENGTH).has_value();
}

void CrateLever::Update() {
    // A scene without the input service (a tool, a test of something else) has no finger.
    const glm::vec2 pointer = engine::input::Input::HasCurrent()
                                  ? Inputs::PlayerInput::GetInputPixel()
                                  : glm::vec2(std::numeric_limits<float>::quiet_NaN());
    const bool down = Utils::NumericExtensions::IsReal(pointer);
    // Only a finger that lands on the handle grabs it, not one dragged onto it.
    const bool pressed = down && !pointerWasDown;
    // Updated in every state, so a finger still held when the lever comes to rest does not count
    // as a new press.
    pointerWasDown = down;
    switch (state) {
        case State::Idle:
            currAngle = targetAngle = UpAngle;
            currVel = 0.0F;
            Apply(0.0F);
            if (pressed && Grabbed(pointer)) {
                state = State::Pulling;
                grabY = pointer.y;
            }
            break;
        case State::Pulling: {
            if (!down) {
                state = State::AnimatingBack;
                targetAngle = UpAngle;
                Apply(SmoothTime);
                break;
            }
            // Screen y grows upwards, so moving down gives a positive travel. With the defaults,
            // 80 of 160 pixels is 0.5 and the target is 80 - 0.5 * 70 = 45 degrees. Upward
            // movement is cut to 0 below.
            const float travel = PullPixels > 0.0F ? (grabY - pointer.y) / PullPixels : 1.0F;
            targetAngle = UpAngle - std::max(travel, 0.0F) * (UpAngle - DownAngle);
            // These comparisons expect UpAngle above MidAngle above DownAngle. If the listener
            // unlocks the lever, the target stays at MidAngle for this frame and follows the
            // finger again from the next.
            if (!Pullable && targetAngle <= MidAngle) {
                targetAngle = MidAngle;
                OnLeverCantBePulled.Invoke();
            }
            // A listener may have made the lever pullable.
            if (!Pullable) {
                Apply(SmoothTime);
                break;
            }
            if (targetAngle <= DownAngle) {
                targetAngle = DownAngle;
                // Set before the event, so it is raised once per pull and a listener that calls
                // ResetToUp is not overruled.
                state = State::Pulled;
                OnLeverPulled.Invoke();
            }
            Apply(SmoothTime);
            break;
        }
        case State::Pulled:
            targetAngle = DownAngle;
            Apply(SmoothTime);
            break;
        case State::AnimatingBack:
            targetAngle = UpAngle;
            Apply(AnimateBackTime);
            // Easing only approaches its target, so a small tolerance ends the return; Idle then
            // snaps away the remainder.
            if (std::abs(currAngle - UpAngle) < AT_TOP) {
                state = State::Idle;
                OnLeverReset.Invoke();
            }
            break;
    }
}

// A smoothTime of zero or less jumps straight to the target. Otherwise currVel carries the speed
// from frame to frame, so it must persist between calls. The angle advances even without a Lever
// transform, so the states and events still work.
void CrateLever::Apply(float smoothTime) {
    targetAngle =
        std::clamp(targetAngle, std::min(DownAngle, UpAngle), std::max(DownAngle, UpAngle));
    const auto frame = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    currAngle = smoothTime <= 0.0F
                    ? targetAngle
                    : engine::math::SmoothDamp(currAngle, targetAngle, currVel, smoothTime, frame);
    if (engine::Transform* handle = Lever.Get()) {
        handle->SetLocalRotation(engine::math::FromEulerDegrees({currAngle, 0.0F, 0.0F}));
    }
}

// SetPullable is not registered as a method: owners reach it through IBoxLever, while Pullable
// itself is a field.
void CrateLever::Reflect(engine::TypeBuilder<CrateLever>& type) {
    type.Name("Pim.CrateLever")
        .Base<Utils::CustomComponent>()
        .Field("Lever", &CrateLever::Lever)
        .Field("Handle", &CrateLever::Handle)
        .Field("PullPixels", &CrateLever::PullPixels)
        .Tooltip("screen pixels from top to bottom")
        .Field("SmoothTime", &CrateLever::SmoothTime)
        .Tooltip("seconds")
        .Field("AnimateBackTime", &CrateLever::AnimateBackTime)
        .Tooltip("seconds")
        .Field("UpAngle", &CrateLever::UpAngle)
        .Tooltip("degrees")
        .Field("MidAngle", &CrateLever::MidAngle)
        .Tooltip("degrees")
        .Field("DownAngle", &CrateLever::DownAngle)
        .Tooltip("degrees")
        .Field("Pullable", &CrateLever::Pullable)
        .Field("OnLeverPulled", &CrateLever::OnLeverPulled)
        .Field("OnLeverReset", &CrateLever::OnLeverReset)
        .Field("OnLeverCantBePulled", &CrateLever::OnLeverCantBePulled)
        .Method("ResetToUp", &CrateLever::ResetToUp);
}

}  // namespace Pim
