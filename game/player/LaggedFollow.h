#pragma once

// LaggedFollow: the buddy robot that trails the player's robot (Target) with a lag, leaning into
// its speed and turning the way it goes.
//
// Each physics step:
//   1. the buddy's renderers are shown or hidden by ShowBuddy (fetched again when one has gone);
//   2. with Target missing or inactive the buddy's object is destroyed;
//   3. a buddy inside Target's hierarchy moves out to Target's parent, keeping its world pose;
//   4. the goal is (own x held within |xOffset| of the player's x, player y + yOffset, player z +
//      zOffset): within the dead band of xOffset the buddy does not move sideways;
//   5. the buddy is smoothed towards the goal over DampTime (critically damped, one step), and vx
//      is its horizontal movement over the step's length;
//   6. lean: -(sign(vx) x LeanAngle x the share of |vx| between MinVelocityLean and
//      MaxVelocityLean) degrees about the view axis (z), sign(0) = +1;
//   7. facing: the camera while |vx| < RotationVelocityThreshold, else right (-90 degrees about
//      the vertical axis) for vx > 0 and left (+90) for vx < 0, turned towards at RotationSpeed;
//   8. the world rotation is the lean times the facing.
// The buddy's targets near the player (stations it walks to) come with the built robot.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class LaggedFollow : public Utils::CustomComponent {
public:
    engine::Ref<engine::Transform> Target;
    bool ShowBuddy = true;
    // Seconds.
    float DampTime = 0.5F;
    // Degrees.
    float LeanAngle = 30.0F;
    // Metres per second of no lean and of full lean.
    float MinVelocityLean = 0.0F;
    float MaxVelocityLean = 3.0F;
    // Metres; x is a dead band either side of the player.
    float xOffset = 0.0F;
    float yOffset = 0.0F;
    float zOffset = 0.0F;
    // Metres per second below which the buddy faces the camera.
    float RotationVelocityThreshold = 0.5F;
    // Degrees per second.
    float RotationSpeed = 360.0F;

    // The point the buddy heads for in the last step.
    const glm::vec3& Goal() const { return goal; }

    static void Reflect(engine::TypeBuilder<LaggedFollow>& type);

protected:
    void FixedUpdate() override;

private:
    void ShowRenderers();

    std::vector<engine::Ref<engine::render::Renderer>> renderers;
    glm::vec3 velocity{0.0F};
    glm::vec3 goal{0.0F};
    glm::quat currentFacing{1.0F, 0.0F, 0.0F, 0.0F};
};

}  // namespace Pim
