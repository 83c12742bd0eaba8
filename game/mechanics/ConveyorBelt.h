#pragma once

// ConveyorBelt: keeps the surface effectors and the animation controllers of a belt at one speed.
// Each frame every effector under the belt gets Velocity (metres per second; the sign is the
// direction) and every controller the float "velocity" = Velocity, except the left end piece's
// controller, which is mirrored and gets -Velocity. Stop sets the speed to 0, Resume brings back
// the last speed it ran at (it also runs when the belt starts), Reverse turns it round; a stopped
// belt stays stopped when reversed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
namespace physics2d {
class SurfaceEffector2D;
}
}  // namespace engine

namespace Pim {

class ConveyorBelt : public engine::Component {
public:
    float Velocity = 1.0F;
    engine::Ref<engine::Transform> LeftEnd;

    void Reverse() { Velocity = -Velocity; }
    void Stop() { Velocity = 0.0F; }
    void Resume();
    float LastRunningVelocity() const { return lastRunningVelocity; }

    static void Reflect(engine::TypeBuilder<ConveyorBelt>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void FindParts();

    bool found = false;
    engine::Ref<engine::Animator> leftEndAnimator;
    std::vector<engine::Ref<engine::physics2d::SurfaceEffector2D>> effectors;
    std::vector<engine::Ref<engine::Animator>> animators;
    float lastRunningVelocity = 0.0F;
};

}  // namespace Pim
