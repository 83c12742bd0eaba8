/*
 * Ties a robot to the current profile: enabling loads the saved buddy parts into its model, and
 * Save copies the model back into the same slots. Model() is the way the other methods reach the
 * model, so a replaced or moved one is noticed there. The list of enabled robots is shared by all
 * instances and changes only in OnEnable and OnDisable.
 */
#include "game/robot/Robot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/users/UserData.h"

namespace Pim {

PIM_REFLECT(Robot, "Pim.Robot",
            .Base<Utils::CustomComponent>()
                .Method("Save", &Robot::Save)
                .Method("EnableRobot", &Robot::EnableRobot)
                .Method("DisableRobot", &Robot::DisableRobot));

namespace {

std::vector<engine::Ref<Robot>>& EnabledRobots() {
    static std::vector<engine::Ref<Robot>> robots;
    return robots;
}

}  // namespace

std::span<const engine::Ref<Robot>> Robot::Instances() {
    // The span points straight into the shared list, so do not keep it while robots are enabled or
    // disabled.
    return EnabledRobots();
}

RobotModel* Robot::Model() {
    // A cached model that has been moved out of the robot no longer counts, and the search starts
    // again.
    if (RobotModel* cached = model.Get();
        cached != nullptr && cached->GetTransform().IsChildOf(GetTransform())) {
        return cached;
    }
    RobotModel* found = GetGameObject().GetComponentInChildren<RobotModel>();
    model = found != nullptr ? engine::Ref<RobotModel>(*found) : engine::Ref<RobotModel>();
    return found;
}

void Robot::OnEnable() {
    // Joins the list before the model is checked, so a robot without a model is listed too, though
    // its isEnabled stays false here.
    EnabledRobots().emplace_back(*this);
    RobotModel* own = Model();
    if (own == nullptr) {
        Warning("The robot has no RobotModel to build");
        return;
    }
    const Users::User& user = Users::UserData::CurrentUser();
    // Copies: the loads below may change nothing in the profile, but they run a lot of code.
    const std::string head = user.BuddyHead;
    const std::string body = user.BuddyBody;
    const std::string legs = user.BuddyLegs;
    const engine::Color headColor = user.BuddyHeadColor;
    const engine::Color bodyColor = user.BuddyBodyColor;
    const engine::Color legsColor = user.BuddyLegsColor;
    std::vector<engine::Ref<RobotPart>> loaded;
    using Type = RobotPart::PartType;
    // The braces run the loads from left to right: head, body, legs. A load may give null, which
    // is left out.
    for (RobotPart* part : {own->LoadSavedPart(Type::Head, head, headColor),
                            own->LoadSavedPart(Type::Body, body, bodyColor),
                            own->LoadSavedPart(Type::Legs, legs, legsColor)}) {
        if (part != nullptr) {
            loaded.emplace_back(*part);
        }
    }
    // The parts are held by reference handles because one may be destroyed before the next frame.
    CallAfterFrames(1, [this, loaded] {
        for (const engine::Ref<RobotPart>& part : loaded) {
            if (RobotPart* live = part.Get()) {
                live->ActivateSounds();
            }
        }
        isEnabled = true;
    });
}

void Robot::OnDisable() {
    isEnabled = false;
    auto& robots = EnabledRobots();
    robots.erase(std::remove_if(robots.begin(), robots.end(),
                                [this](const engine::Ref<Robot>& robot) {
                                    // Also drops entries whose robot is gone; the others keep
                                    // their order.
                                    return !robot || robot.Get() == this;
                                }),
                 robots.end());
}

void Robot::ReplaceModel(RobotModel& replacement) {
    if (RobotModel* own = Model(); own != nullptr && own != &replacement) {
        engine::Destroy(*own);
    }
    replacement.GetTransform().SetParent(&GetTransform(), engine::ParentMode::KeepWorld);
    // Setting the cache here spares Model() a search that could come upon another RobotModel
    // first.
    model = engine::Ref<RobotModel>(replacement);
}

void Robot::Save() {
    RobotModel* own = Model();
    if (own == nullptr) {
        Warning("The robot has no RobotModel to save");
        return;
    }
    const Users::User::RobotBlueprint saved = own->ToBlueprint();
    Users::User& user = Users::UserData::CurrentUser();
    user.BuddyHead = saved.Head;
    user.BuddyBody = saved.Body;
    user.BuddyLegs = saved.Legs;
    user.BuddyHeadColor = saved.HeadColor;
    user.BuddyBodyColor = saved.BodyColor;
    user.BuddyLegsColor = saved.LegsColor;
    Users::UserData::SaveAllUsers();
}

void Robot::SetPlaySounds(bool play) {
    if (auto* sounds = GetGameObject().GetComponentInChildren<PlaySoundGroupEvent>()) {
        sounds->PlaySounds = play;
    }
}

void Robot::EnableRobot() {
    SetPlaySounds(true);
    isEnabled = true;
}

// The robot stays in Instances; only its sounds and isEnabled change, and at once.
void Robot::DisableRobot() {
    SetPlaySounds(false);
    isEnabled = false;
}

}  // namespace Pim
