#pragma once

// AnimateTo: glides its object once to Target's pose along a curve, when asked.
//
// StartAnimation arms it, and each frame of game time after that moves it. On the first
// animating frame the start time and pose are recorded and OnAnimationStart is raised. With
// t = elapsed ÷ the animation's duration and c = the curve at t (t itself without a curve),
// while t < 1 the position is the unclamped linear interpolation from the start position to
// Target's current position at c (AnimatePosition), and the rotation the unclamped spherical
// interpolation to Target's current rotation (AnimateRotation). When t reaches 1 the animated
// parts snap onto Target, the state becomes Animated, OnAnimationEnd is raised and the stored
// callback is called. A duration of 0 or less snaps on the first animating frame.
//
// An AnimateTo animates once. StartAnimation while it is animating or done moves nothing; a
// callback given then is called one frame later. A Target that is gone is reported and the
// object glides to the last pose seen of it (its start pose when none was seen).

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class AnimateTo : public Utils::CustomComponent {
public:
    enum class State { NotAnimated = 0, Animating = 1, Animated = 2 };

    engine::Ref<engine::Transform> Target;
    bool AnimatePosition = true;
    bool AnimateRotation = true;
    CurveAndDuration Animation;
    engine::EventHook<> OnAnimationStart;
    engine::EventHook<> OnAnimationEnd;

    // For scene events.
    void StartAnimation();
    void StartAnimation(std::function<void()> callback);

    State CurrentState() const { return currentState; }

    static void Reflect(engine::TypeBuilder<AnimateTo>& type);

protected:
    void Update() override;

private:
    // Target's pose now, or the last one seen when it is gone.
    void ReadTarget();
    void Finish();

    State currentState = State::NotAnimated;
    std::function<void()> callback;
    glm::vec3 startPosition{0.0F};
    glm::quat startRotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec3 targetPosition{0.0F};
    glm::quat targetRotation{1.0F, 0.0F, 0.0F, 0.0F};
    bool targetLost = false;
    // Game time, seconds; -1 until the first animating frame.
    double animationStart = -1.0;
};

}  // namespace Pim
