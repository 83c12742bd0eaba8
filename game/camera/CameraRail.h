#pragma once

// CameraRail: a rectangle in its object's local XY plane, centred on the object, along which
// the level camera may slide. The camera follows the point of the nearest rail that is closest
// to the robot (CharacterCamera).
//
// ClosestPoint(p): p is taken into the rail's local space, its x clamped to ±RailWidth/2, its y
// to ±RailHeight/2 and its z set to 0, and taken back to world space. A rail of 0.0001 by
// 0.0001 or less is a single point at its position (reported once, until it is given a size).
//
// ClosestPointInAllRails(p): the enabled rail, in enabling order, whose closest point is nearest
// to p in the world XY plane (z ignored; the first one on a tie). The point given back is that
// rail's RestrictCameraToTarget position when it has one, else its closest point; with no rail
// it is p itself and no rail is returned.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CameraRail : public Utils::CustomComponent {
public:
    // World units along the object's local x and y (its scale applies too).
    float RailWidth = 1.0F;
    float RailHeight = 1.0F;
    // While this rail is current the camera holds this transform's position and rotation.
    engine::Ref<engine::Transform> RestrictCameraToTarget;
    // How authoring tools draw the rail; the game never shows it.
    engine::Color EditorColor = engine::Color::Green();

    glm::vec3 ClosestPoint(const glm::vec3& point) const;

    // The enabled rails, in the order they were enabled.
    static const std::vector<engine::Ref<CameraRail>>& Instances();
    // See the top of this header; `closest` receives the point.
    static CameraRail* ClosestPointInAllRails(const glm::vec3& point, glm::vec3& closest);

    static void Reflect(engine::TypeBuilder<CameraRail>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable bool reportedPointRail = false;
};

}  // namespace Pim
