/*
 * Supplies the two things the row of boxes needs from a box: a place for its model and its
 * measured size.
 */
#include "game/robot/RobotBox.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/robot/LocalBounds.h"

namespace Pim {

PIM_REFLECT(RobotBox, "Pim.RobotBox",
            .Base<Utils::CustomComponent>().Field("RobotPosition", &RobotBox::RobotPosition));

engine::Transform& RobotBox::ModelPlace() {
    if (engine::Transform* place = RobotPosition.Get()) {
        return *place;
    }
    return GetTransform();
}

const engine::Bounds& RobotBox::LocalBounds() {
    // The first result stays: RobotBoxMenu asks before adding the model, so the model does not
    // count.
    if (!measured) {
        bounds = GenerateLocalBounds(GetTransform());
        measured = true;
    }
    return bounds;
}

}  // namespace Pim
