/*
 * Moves a target joint's target point back and forth along a list of points. Start puts platform
 * and target on the first point; FixedUpdate then runs a two-state machine that waits at the ends
 * and otherwise steps the target on. Both call Usable first, since Point and the joint access rely
 * on its checks.
 */
#include "game/mechanics/MoveAlongTrack.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/GameClock.h"

namespace Pim {
// One empty target is enough to make the whole track unusable. The reported flag is not cleared
// here, so the warning comes once even if the track breaks again later.
bool MoveAlongTrack::Usable() {
    bool usable = Joint && Targets.size() >= 2;
    for (const engine::Ref<engine::Transform>& target : Targets) {
        usable = usable && static_cast<bool>(target);
    }
    if (!usable && !reported) {
        reported = true;
        Warning("A track needs its Joint and at least two Targets");
    }
    return usable;
}

// Drops z. The index must be in range and its target set, which Usable has to confirm first.
glm::vec2 MoveAlongTrack::Point(const int index) const {
    const glm::vec3 at = Targets[static_cast<std::size_t>(index)]->Position();
    return {at.x, at.y};
}

void MoveAlongTrack::WaitAt(const int index, const double now) {
    currentState = State::Waiting;
    startWaiting = now;
    waitingAt = index;
}

void MoveAlongTrack::Start() {
    if (!Usable()) {
        return;
    }
    const glm::vec2 first = Point(0);
    engine::Transform& platform = Joint->GetTransform();
    // Keeps the platform's own z, since the points give only x and y.
    platform.SetPosition({first.x, first.y, platform.Position().z});
    Joint->SetTarget(first);
    // Waiting since a full pause ago: it leaves at the first step.
    WaitAt(0, GameNow() - static_cast<double>(WaitTime) - 1.0);
}

void MoveAlongTrack::FixedUpdate() {
    if (!Usable()) {
        return;
    }
    const double now = GameNow();
    engine::physics2d::TargetJoint2D& joint = *Joint;
    const int last = static_cast<int>(Targets.size()) - 1;
    if (currentState == State::Waiting) {
        if (now - startWaiting > static_cast<double>(WaitTime)) {
            currentState = State::Moving;
            movingFrom = waitingAt;
            // Waits happen only at the ends: from 0 it heads for 1, and from 2 on a three-point
            // track for 1.
            movingTo = waitingAt == 0 ? 1 : waitingAt - 1;
        }
    } else if (glm::distance(joint.Target(), Point(movingTo)) < 0.001F) {
        const bool forward = movingFrom < movingTo;
        if (forward && movingTo == last) {
            WaitAt(last, now);
        } else if (!forward && movingTo == 0) {
            WaitAt(0, now);
        } else {
            // With last = 2, arriving at 1 from 0 gives from 1, to 2; arriving at 1 from 2 gives
            // from 1, to 0.
            movingFrom = movingTo;
            movingTo += forward ? 1 : -1;
        }
    }
    if (currentState != State::Moving) {
        return;
    }
    // Progress is measured on the joint's target, not the platform, so a lagging platform does not
    // hold it up.
    const glm::vec2 target = joint.Target();
    const glm::vec2 d = Point(movingTo) - target;
    const float length = glm::length(d);
    // Dividing by this length below would fail at zero.
    if (length == 0.0F) {
        Error("zorbulon");
        return;
    }
    const auto step = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    // At 1 m/s and a 0.02 s step it travels 0.02 m, but only 0.005 m if that is all that remains.
    const float travel = std::min(MovingSpeed * step, length);
    joint.SetTarget(target + d / length * travel);
}

PIM_REFLECT(MoveAlongTrack, "Pim.MoveAlongTrack",
            .Base<Utils::CustomComponent>()
                .Field("Joint", &MoveAlongTrack::Joint)
                .Field("Targets", &MoveAlongTrack::Targets)
                .Field("WaitTime", &MoveAlongTrack::WaitTime)
                .Tooltip("seconds")
                .Field("MovingSpeed", &MoveAlongTrack::MovingSpeed)
                .Tooltip("metres per second"));

}  // namespace Pim
