#pragma once

// BuddyController: a small body on a 2D rigid body that floats around Target like a swarm
// companion. It picks a random spot on an oval around the target (in the target's local space,
// centred on Offset), accelerates towards it, picks a new spot on arrival, catches up hard when it
// falls too far behind, caps its speed in proportion to the distance left, and nudges other
// buddies out of its way. It does not use the behaviour machine.
//
// Each physics step, with d the distance to the spot's world point:
//   1. d <= 0.1: a new spot (this step still steers to the old one);
//   2. catching up while d >= TooFar, or d >= TooFarHysteresis once started: the velocity is
//      damped by FarDamping and the force is FarAcceleration; otherwise CloseAcceleration;
//   3. every other active buddy nearer than FlockDistance is pushed away with a force of
//      ((FlockDistance - dist) x FlockPush / FlockDistance) squared;
//   4. the speed is capped at d x MaxSpeed.
// The list of buddies is rebuilt whenever one is enabled; buddies destroyed since are dropped
// from it as they are met, so no step reaches a body that is gone.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/physics2d/Body2D.h"
#include "engine/reflect/Reflect.h"

namespace Pim {

class BuddyController : public engine::Component {
public:
    engine::Ref<engine::Transform> Target;
    // Centre of the oval in the target's local space.
    glm::vec2 Offset{0.0F, 0.0F};
    // Tint of the buddy's first renderer, set when enabled.
    engine::Color Color{0.0F, 0.0F, 0.0F, 0.0F};
    // Radius of the oval, metres.
    float PreferredDistance = 1.0F;
    // Vertical squash of the oval (1: a circle).
    float CircleVsOvalY = 0.4F;
    // Newtons towards the spot while near, and while catching up.
    float CloseAcceleration = 1.0F;
    float FarAcceleration = 10.0F;
    // Velocity factor each step while catching up.
    float FarDamping = 0.9F;
    // Speed cap per metre of distance left.
    float MaxSpeed = 3.0F;
    // Metres at which catching up starts, and down to which it goes on.
    float TooFar = 4.0F;
    float TooFarHysteresis = 1.5F;
    float FlockPush = 1.0F;
    // Metres: push range, and the least spacing between two buddies' spots.
    float FlockDistance = 0.25F;

    // The chosen spot in the target's local space (z = 0).
    const glm::vec3& CurrentTargetOffset() const { return currentTargetOffset; }
    bool IsCatchingUp() const { return isCatchingUp; }
    // The buddies known now (destroyed ones already dropped).
    static std::vector<BuddyController*> Buddies();

    void ChooseNewTarget();
    // A random direction times r, its y multiplied by distortY.
    static glm::vec2 RandomOnCircle(float r, float distortY = 1.0F);

    PIM_REFLECTABLE(BuddyController);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    glm::vec2 Goal() const;
    static void RebuildBuddies();

    glm::vec3 currentTargetOffset{0.0F};
    engine::Ref<engine::physics2d::Body2D> rigidbody;
    bool isCatchingUp = false;
};

}  // namespace Pim
