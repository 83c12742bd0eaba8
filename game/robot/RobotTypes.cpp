/*
 * Tells the type registry about the robot enums and components, pairing each enum value with the
 * text name it is registered under.
 */
#include "game/robot/RobotTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotBox.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotDisplay.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/robot/RobotPortrait.h"
#include "game/robot/RobotRotator.h"
#include "game/robot/ScrollingRoller.h"

namespace Pim::Robots {

void RegisterRobotTypes(engine::TypeRegistry& types) {
    using Type = RobotPart::PartType;
    // The names are plain strings, separate from the C++ identifiers: renaming an enumerator
    // leaves them as they are, while changing a string changes what content has to write.
    types.RegisterEnum<Type>("Pim.RobotPart.PartType",
                             {{"Legs", Type::Legs}, {"Body", Type::Body}, {"Head", Type::Head}});
    types.RegisterEnum<RobotLayer>("Pim.RobotAnimation.RobotLayer",
                                   {{"None", RobotLayer::None},
                                    {"Happy", RobotLayer::Happy},
                                    {"Moody", RobotLayer::Moody},
                                    {"Curious", RobotLayer::Curious},
                                    {"Angry", RobotLayer::Angry},
                                    {"Scared", RobotLayer::Scared},
                                    {"Tired", RobotLayer::Tired}});
    // The components carry no names here; those with a PIM_REFLECT block, such as ScrollingRoller,
    // state theirs there.
    types.Register<RobotPart, RobotModel, Robot, RobotBox, RobotRotator, RobotBoxMenu,
                   RobotDisplayBox, RobotDisplay, ScrollingRoller, RollerShelfModel,
                   RobotPortrait>();
}

}  // namespace Pim::Robots
