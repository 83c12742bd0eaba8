#pragma once

// DragToPan: lets the child tilt a view with a finger; it springs back home on release.
//
// When the scene starts the object's rotation becomes its home (and its default home). Each
// frame, with p the pointer (PlayerInput::GetInputPixel, NaN without one):
//   - dragging (EnableDragging, and both p and last frame's pointer real): the drag in degrees is
//     Sensitivity × 360 × the pointer's move as a share of the screen's width and height; the
//     goal is the drag's goal of the frame before (the rotation itself when the drag begins)
//     turned by the drag's x about its own up axis and then by its y about its own left axis,
//     reached over SmoothTimeDrag;
//   - otherwise the goal is home, reached over SmoothTimeGoBack;
//   - the goal is held within MaxAngle degrees of home, and the rotation is smoothed towards it
//     over the frame.
// With the default Sensitivity a drag across the whole screen width turns the view by 10 degrees.

#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class DragToPan : public Utils::CustomComponent {
public:
    bool EnableDragging = true;
    // Degrees from home, at most.
    float MaxAngle = 40.0F;
    // Turns per screen of drag.
    float Sensitivity = 0.027777778F;
    // Seconds.
    float SmoothTimeDrag = 0.1F;
    float SmoothTimeGoBack = 0.5F;

    void SetHomeRotation(const glm::quat& rotation);
    // Home becomes the rotation the object started with.
    void SetDefaultHomeRotation();
    const glm::quat& HomeRotation() const { return homeRotation; }

    static void Reflect(engine::TypeBuilder<DragToPan>& type);

protected:
    void Start() override;
    void Update() override;

private:
    glm::quat defaultHomeRotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::quat homeRotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec2 lastInput{std::numeric_limits<float>::quiet_NaN()};
    // Degrees per second, the smoothing's own state.
    float velocity = 0.0F;
    // Where the drag going on has taken the view so far (within MaxAngle of home).
    glm::quat dragGoal{1.0F, 0.0F, 0.0F, 0.0F};
    bool dragging = false;
};

}  // namespace Pim
