/*
 * Fills a row of boxes with the profile's finished robots and lets each one go once. Start hands
 * blueprints to the boxes, and each box builds and holds its own model. Afterwards control runs
 * the other way, from a trigger or scene event through the box up to the display. The display's
 * count robotsShown ties the two halves together: it rises for each model spawned in Start and
 * falls for each release reported.
 */
#include "game/robot/RobotDisplay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/StringExtensions.h"
#include "game/robot/TemplateCopy.h"
#include "game/users/UserData.h"

namespace Pim {

PIM_REFLECT(RobotDisplayBox, "Pim.RobotDisplayBox",
            .Base<Utils::CustomComponent>()
                .Field("DisplayIndex", &RobotDisplayBox::DisplayIndex)
                .Field("FlyawayTrigger", &RobotDisplayBox::FlyawayTrigger)
                .Field("OnRobotReleased", &RobotDisplayBox::OnRobotReleased)
                .Method("ReleaseRobot", &RobotDisplayBox::ReleaseRobot));

PIM_REFLECT(RobotDisplay, "Pim.RobotDisplay",
            .Base<Utils::CustomComponent>()
                .Field("ModelPrefab", &RobotDisplay::ModelPrefab)
                .Field("RobotContainers", &RobotDisplay::RobotContainers)
                .Field("OnRobotReleased", &RobotDisplay::OnRobotReleased)
                .Field("OnFinalRobotReleased", &RobotDisplay::OnFinalRobotReleased));

namespace {

// The profile's list can hold gaps, since SaveRobot pads it with empty blueprints; one missing
// identifier keeps the robot out of the row.
bool IsCompleteBlueprint(const Users::User::RobotBlueprint& blueprint) {
    using Utils::StringExtensions::IsEmpty;
    return !IsEmpty(blueprint.Head) && !IsEmpty(blueprint.Body) && !IsEmpty(blueprint.Legs);
}

}  // namespace

RobotModel* RobotDisplayBox::SpawnBlueprint(const std::string& modelTemplate,
                                            const Users::User::RobotBlueprint& blueprint) {
    RobotModel* spawned = InstantiateWith<RobotModel>(modelTemplate, &GetTransform(), "RobotModel");
    if (spawned == nullptr) {
        return nullptr;
    }
    engine::Transform& place = spawned->GetTransform();
    place.SetLocalPosition(glm::vec3(0.0F));
    place.SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    place.SetLocalScale(glm::vec3(1.0F));
    // A part that fails to load leaves its slot empty; the model is still returned and so still
    // counted by the display.
    spawned->LoadPart(blueprint.Head, blueprint.HeadColor);
    spawned->LoadPart(blueprint.Body, blueprint.BodyColor);
    spawned->LoadPart(blueprint.Legs, blueprint.LegsColor);
    model = engine::Ref<RobotModel>(*spawned);
    return spawned;
}

void RobotDisplayBox::ReleaseRobot() {
    RobotModel* shown = model.Get();
    if (shown == nullptr || activated) {
        return;
    }
    // Set before any event runs, so a handler that calls back in stops at the check above and the
    // display's count falls once per box.
    activated = true;
    // RobotAnimation returns an interface, while enabling belongs to Component; the cast also
    // yields null when there is no animation.
    if (auto* animation = dynamic_cast<engine::Component*>(shown->RobotAnimation())) {
        animation->SetEnabled(false);
    }
    if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>()) {
        animator->SetTrigger(FlyawayTrigger);
    }
    OnRobotReleased.Invoke();
    if (auto* display = GetGameObject().GetComponentInParent<RobotDisplay>()) {
        display->RobotReleased();
    }
}

void RobotDisplayBox::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    // Colliders attached to no body do not release the robot.
    if (other.AttachedBody() != nullptr) {
        ReleaseRobot();
    }
}

void RobotDisplay::Start() {
    for (std::size_t i = 0; i < RobotContainers.size(); ++i) {
        if (RobotDisplayBox* box = RobotContainers[i].Get()) {
            box->DisplayIndex = static_cast<int>(i);
        }
    }
    std::size_t next = 0;
    for (const Users::User::RobotBlueprint& blueprint :
         Users::UserData::CurrentUser().BuiltRobots) {
        if (next >= RobotContainers.size()) {
            break;
        }
        if (!IsCompleteBlueprint(blueprint)) {
            continue;
        }
        // A complete robot uses up its box even if the box is unset or the spawn fails. With
        // robots complete, gapped, complete, the first takes box 0 and the third box 1.
        RobotDisplayBox* box = RobotContainers[next++].Get();
        if (box != nullptr && box->SpawnBlueprint(ModelPrefab, blueprint) != nullptr) {
            ++robotsShown;
        }
    }
}

void RobotDisplay::RobotReleased() {
    OnRobotReleased.Invoke();
    // Compares the count from before the decrement: with two robots shown, the first release reads
    // 2 and the second reads 1, which fires the final event.
    const int before = robotsShown--;
    if (before == 1) {
        OnFinalRobotReleased.Invoke();
    }
}

}  // namespace Pim
