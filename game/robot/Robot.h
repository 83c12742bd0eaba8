#pragma once
// Robot: the character that carries a robot model, in a level or in the workshop: the child's
// own robot, called the buddy in the saved profile.
//
// Enabling it builds its model from the current profile's buddy slots; one frame later the
// loaded parts' sounds go on and IsEnabled turns true. Disabling clears IsEnabled. Enabled
// robots are listed in Instances, in the order they were enabled.
//
// A buddy slot that names a part which no longer loads is reported by the loader and left
// empty; Save writes the slot's identifier back unchanged until a part is put there.

#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotModel.h"

namespace Pim {

class Robot : public Utils::CustomComponent {
public:
    // Enabled robots, in order of enabling.
    static std::span<const engine::Ref<Robot>> Instances();

    // The cached model while it is still under the robot; otherwise the first RobotModel among
    // the robot's active objects (itself first), cached. Null when there is none.
    RobotModel* Model();
    bool IsEnabled() const { return isEnabled; }

    // Destroys the RobotModel component of the robot's own model, if it finds one (its object
    // stays), then makes `model` a child of the robot keeping its world pose and its model.
    void ReplaceModel(RobotModel& model);
    // Writes the model's head, body and legs into the profile's buddy slots and saves every
    // profile. Meant for a complete model.
    void Save();
    // Switch the robot's behaviour on or off: its sound-group event component's play switch
    // (the first among its objects) and IsEnabled. Characters without an AI have no interrupts
    // to activate; a robot's AI joins here, through its enable and disable interrupts, once
    // characters carry one.
    void EnableRobot();
    void DisableRobot();

    PIM_REFLECTABLE(Robot);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<RobotModel> model;
    bool isEnabled = false;
    void SetPlaySounds(bool play);
};

}  // namespace Pim
