#pragma once

// What painting needs from the workshop's build manager, which implements these interfaces:
// the paint swatches and the paint blobs find it among their ancestors, and the robot's parts
// take the colour. Painting knows nothing else of robots.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace Pim {

// A part that takes paint: it re-tints itself.
class IPaintable {
public:
    virtual ~IPaintable() = default;
    virtual void SetColor(const engine::Color& color) = 0;
};

class IPaintBench {
public:
    virtual ~IPaintBench() = default;
    // The plane paint is dragged on: through its position, facing its forward; its rotation is
    // the rotation a dragged blob turns to. Null: the blob is not dragged.
    virtual engine::Transform* PaintDragPlane() = 0;
    // Seconds a dragged blob takes, roughly, to catch up with the finger.
    virtual float PaintDragSmoothTime() const = 0;
    // Paint dropped nearer than this to the current robot's origin (world units) paints it.
    virtual float PaintReach() const = 0;
    // The current robot's origin, when there is a robot.
    virtual std::optional<glm::vec3> RobotOrigin() const = 0;
    // The current robot's part nearest on screen to `world`, or null.
    virtual IPaintable* ClosestPart(const glm::vec3& world) = 0;
    // Whether the child can turn the robot with a finger (off while paint is out).
    virtual void SetRotatorInputEnabled(bool enabled) = 0;
    // Template of the effect played where paint lands; empty for none.
    virtual std::string PaintParticleEffect() const = 0;
};

// The colour property of a swatch's and a blob's own material.
inline constexpr std::string_view PAINT_COLOR_PROPERTY = "_Color";

// That colour on the renderer of `object` (white without a renderer or a material), and set on
// the renderer's own material (nothing without a renderer).
engine::Color PaintColorOf(const engine::GameObject& object);
void SetPaintColor(engine::GameObject& object, const engine::Color& color);

// The component that is the paint bench, on `object` or its nearest ancestor that has one, or
// null.
engine::Component* FindPaintBench(const engine::GameObject& object);

}  // namespace Pim
