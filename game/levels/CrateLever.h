#pragma once

// CrateLever: the reward room's lever, pulled down by a finger. A finger that goes down on the
// Handle collider (a ray from the main camera) grabs it; from then on the handle follows the
// finger: every PullPixels of screen height the finger moves down turns it from UpAngle all the
// way to DownAngle.
//
// Each frame, by state:
//   Idle           the handle rests at UpAngle; a new finger on the handle starts Pulling;
//   Pulling        the finger lifted: AnimatingBack. Otherwise the target angle follows the
//                  finger. While the lever is not pullable the handle stops at MidAngle and
//                  OnLeverCantBePulled is raised every frame the finger stays that low; once it
//                  is pullable, reaching DownAngle makes it Pulled and raises OnLeverPulled;
//   Pulled         the handle stays down;
//   AnimatingBack  the handle returns to UpAngle; within half a degree of it the lever is Idle
//                  and raises OnLeverReset.
// The handle's angle eases towards its target (critically damped, SmoothTime while pulled,
// AnimateBackTime on the way back) and is the handle's local rotation about its x axis. ResetToUp
// works from any state. The lever starts Idle and not pullable: its owner decides.

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"
#include "game/levels/IBoxLever.h"

namespace engine {
class Transform;
namespace physics3d {
class Collider;
}
}  // namespace engine

namespace Pim {

class CrateLever : public Utils::CustomComponent, public IBoxLever {
public:
    enum class State { Idle = 0, Pulling = 1, Pulled = 2, AnimatingBack = 3 };

    // The handle, turned about its local x axis.
    engine::Ref<engine::Transform> Lever;
    // Where a finger grabs the lever.
    engine::Ref<engine::physics3d::Collider> Handle;
    // Screen pixels the finger moves down to pull the lever from top to bottom.
    float PullPixels = 160.0F;
    // Seconds.
    float SmoothTime = 0.1F;
    float AnimateBackTime = 0.25F;
    // Degrees: the rest position, the lowest while locked, the pulled position.
    float UpAngle = 80.0F;
    float MidAngle = 35.0F;
    float DownAngle = 10.0F;
    bool Pullable = false;

    engine::EventHook<> OnLeverPulled;
    engine::EventHook<> OnLeverReset;
    engine::EventHook<> OnLeverCantBePulled;

    void SetPullable(bool pullable) override { Pullable = pullable; }
    bool IsPullable() const override { return Pullable; }
    void ResetToUp() override;

    State CurrentState() const { return state; }
    // Degrees.
    float CurrentAngle() const { return currAngle; }

    PIM_REFLECTABLE(CrateLever);

protected:
    void Start() override;
    void Update() override;

private:
    bool Grabbed(const glm::vec2& pointer) const;
    void Apply(float smoothTime);

    State state = State::Idle;
    float currAngle = 80.0F;
    float targetAngle = 80.0F;
    float currVel = 0.0F;
    float grabY = 0.0F;
    bool pointerWasDown = false;
};

}  // namespace Pim
