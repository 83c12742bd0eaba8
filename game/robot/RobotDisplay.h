#pragma once
// RobotDisplay: the finale's row of display boxes, showing the current profile's complete robots
// (head, body and legs all named), one a box, in saved order, until the boxes run out; a saved
// robot with a gap takes no box.
//
// RobotDisplayBox: one display box. When a character reaches it (a 2D body enters the box's
// trigger collider, or a scene event calls ReleaseRobot) the first time, its robot flies away: the
// robot's animation component stops, the box's animator fires FlyawayTrigger, the box's
// OnRobotReleased runs, and the display among the box's ancestors hears of it. The display runs its
// OnRobotReleased each time, and OnFinalRobotReleased when the last robot it showed has gone.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotModel.h"
#include "game/users/User.h"

namespace Pim {

class RobotDisplayBox : public Utils::CustomComponent {
public:
    // The box's place in its display; set by the display.
    int DisplayIndex = -1;
    // Animator trigger that starts the fly-away.
    std::string FlyawayTrigger = "mekko_flyaway";
    engine::EventHook<> OnRobotReleased;

    // Builds a robot from `blueprint` out of `modelTemplate` (a catalogue name) in the box, at
    // its origin with identity rotation and unit scale. Returns the model, or null when the
    // template makes none.
    RobotModel* SpawnBlueprint(const std::string& modelTemplate,
                               const Users::User::RobotBlueprint& blueprint);
    // A character has reached the box: releases its robot the first time; nothing after that,
    // nor without a robot.
    void ReleaseRobot();
    RobotModel* Model() const { return model.Get(); }
    bool Activated() const { return activated; }

    PIM_REFLECTABLE(RobotDisplayBox);

protected:
    // A body (a character) entering the box's trigger collider reaches the box.
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;

private:
    engine::Ref<RobotModel> model;
    bool activated = false;
};

class RobotDisplay : public Utils::CustomComponent {
public:
    // Catalogue name of an empty robot model.
    std::string ModelPrefab;
    std::vector<engine::Ref<RobotDisplayBox>> RobotContainers;
    engine::EventHook<> OnRobotReleased;
    engine::EventHook<> OnFinalRobotReleased;

    int RobotsShown() const { return robotsShown; }
    // A box of this display let its robot go.
    void RobotReleased();

    PIM_REFLECTABLE(RobotDisplay);

protected:
    void Start() override;

private:
    int robotsShown = 0;
};

}  // namespace Pim
