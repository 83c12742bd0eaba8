/*
 * Carries a robot's model through a workshop visit: out of the robot into the current box, then
 * past the camera and back home. Each stage starts a position and a rotation glide on the model's
 * transform, and the end of the rotation glide leads on to the next step. The robot found at the
 * start is held in a reference that the later stages read, so loading has to come before
 * unloading. Between those stages, dropped parts and paint act on whatever model the current box
 * holds, and each frame the buttons are matched to the state of the boxes.
 */
#include "game/workshop/assembly/RobotBuildManager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/AnimationExtensions.h"
#include "game/levels/DisplayableObject.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotAnimationLayer.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/workshop/assembly/RobotPartsShelf.h"

namespace Pim {

// The quoted names are what content refers to, so a member can be renamed freely but its string
// cannot. PaintParticleEffect differs from its member because the paint bench interface already
// has a method of that name.
PIM_REFLECT(RobotBuildManager, "Pim.RobotBuildManager",
            .Base<Utils::CustomComponent>()
                .Field("BuddyToBoxAnimation", &RobotBuildManager::BuddyToBoxAnimation)
                .Field("BoxToFrontOfCameraAnimation",
                       &RobotBuildManager::BoxToFrontOfCameraAnimation)
                .Field("AssembleAnimationDelay", &RobotBuildManager::AssembleAnimationDelay)
                .Tooltip("seconds")
                .Field("FrontOfCameraToBuddyAnimation",
                       &RobotBuildManager::FrontOfCameraToBuddyAnimation)
                .Field("PartToModelAnimation", &RobotBuildManager::PartToModelAnimation)
                .Field("GoBackAnimation", &RobotBuildManager::GoBackAnimation)
                .Field("NextButton", &RobotBuildManager::NextButton)
                .Field("PrevButton", &RobotBuildManager::PrevButton)
                .Field("CloseButton", &RobotBuildManager::CloseButton)
                .Field("FuseParticleEffect", &RobotBuildManager::FuseParticleEffect)
                .Field("PaintParticleEffect", &RobotBuildManager::PaintParticleEffectTemplate)
                .Field("AttachIfCloserThan", &RobotBuildManager::AttachIfCloserThan)
                .Field("DragSmoothTime", &RobotBuildManager::DragSmoothTime)
                .Tooltip("seconds")
                .Field("DragPlane", &RobotBuildManager::DragPlane)
                .Field("FrontOfCameraTarget", &RobotBuildManager::FrontOfCameraTarget)
                .Field("PutInPlaceSound", &RobotBuildManager::PutInPlaceSound)
                .Field("PutBackSound", &RobotBuildManager::PutBackSound)
                .Field("AnimateOutButtonSound", &RobotBuildManager::AnimateOutButtonSound)
                .Field("ButtonInactiveSound", &RobotBuildManager::ButtonInactiveSound)
                .Field("OnRobotReturned", &RobotBuildManager::OnRobotReturned)
                .Method("LoadBuddy", &RobotBuildManager::LoadBuddy)
                .Method("AnimateOut", &RobotBuildManager::AnimateOut)
                .Method("UnloadBuddy", &RobotBuildManager::UnloadBuddy)
                .Method("EnableRobotAfterUnload", &RobotBuildManager::EnableRobotAfterUnload));

// Inactive children are searched too, so a menu that is switched off is still found. A failed
// search is not remembered: later calls search again until one succeeds.
RobotBoxMenu* RobotBuildManager::BoxMenu() {
    if (!boxMenu) {
        if (auto* found = GetGameObject().GetComponentInChildren<RobotBoxMenu>(
                engine::IncludeInactive::Yes)) {
            boxMenu = engine::Ref<RobotBoxMenu>(*found);
        }
    }
    return boxMenu.Get();
}

RobotModel* RobotBuildManager::CurrentModel() {
    RobotBoxMenu* boxes = BoxMenu();
    return boxes != nullptr ? boxes->CurrentModel() : nullptr;
}

// An empty `shown` equals neither true nor false, so the first call sets the material whatever the
// state; after that only a change does. A missing button returns before `shown` is written, so its
// look is still set if the button turns up later.
void RobotBuildManager::SetLook(const engine::Ref<Utils::MaterialSwapper>& button, bool active,
                                std::optional<bool>& shown) {
    Utils::MaterialSwapper* swapper = button.Get();
    if (swapper == nullptr || shown == active) {
        return;
    }
    swapper->SetMaterial(active ? 1 : 0);
    shown = active;
}

// Next opens once every box up to the current one holds a complete robot, and not past the last.
void RobotBuildManager::Update() {
    RobotBoxMenu* boxes = BoxMenu();
    if (boxes == nullptr) {
        return;
    }
    const int last = boxes->LastCompleteModel();
    const int current = boxes->CurrentBox();
    // With 5 boxes and box 2 the last complete one, Next is active on box 2 (2 >= 2 and 2 < 4) but
    // grey on box 3. On box 4 it is grey even when every box is complete.
    SetLook(NextButton, last >= current && current < boxes->BoxCount - 1, nextShown);
    SetLook(PrevButton, current > 0, prevShown);
    const RobotModel* model = boxes->CurrentModel();
    SetLook(CloseButton, model != nullptr && model->IsComplete(), closeShown);
}

void RobotBuildManager::PlaySound(const engine::Ref<Audio::PlaySoundClip>& sound) {
    if (Audio::PlaySoundClip* player = sound.Get()) {
        player->PlaySound();
    }
}

void RobotBuildManager::LoadBuddy() {
    // Cleared first, so a search that finds nothing does not leave the robot of an earlier visit
    // in place.
    robot = {};
    for (const engine::Ref<Robot>& candidate : Robot::Instances()) {
        if (Robot* live = candidate.Get();
            live != nullptr && live->GetGameObject().ActiveInHierarchy()) {
            robot = candidate;
            break;
        }
    }
    Robot* visitor = robot.Get();
    if (visitor == nullptr) {
        Error("Couldn't find a robot in the scene");
        return;
    }
    // Glides left over from an earlier visit would go on moving the model, and the last one's
    // callback would wake the robot in the middle of this visit.
    StopAllRoutines();
    visitor->DisableRobot();
    RobotModel* model = visitor->Model();
    RobotBoxMenu* boxes = BoxMenu();
    if (model == nullptr || boxes == nullptr) {
        Warning(model == nullptr ? "The robot has no model to build on"
                                 : "No robot box menu below the build manager");
        return;
    }
    boxes->ReplaceCurrentModel(model);
    // The box now holds the robot: its blueprint says so until the robot takes its model back at
    // the end of the visit, when the box is saved empty again.
    boxes->SaveRobots();
    // Position and rotation run side by side on the same curve. The targets are local, zero offset
    // and identity rotation (glm takes w first), so the model settles onto its parent's origin.
    StartRoutine(Utils::AnimationExtensions::AnimateLocalPosition(
        model->GetTransform(), glm::vec3(0.0F), &BuddyToBoxAnimation));
    StartRoutine(Utils::AnimationExtensions::AnimateLocalRotation(
        model->GetTransform(), glm::quat(1.0F, 0.0F, 0.0F, 0.0F), &BuddyToBoxAnimation));
}

// Starts only the hide glide; handing the model back is left to UnloadBuddy, which is called
// separately. An incomplete or absent model gets the refusal sound and nothing else.
void RobotBuildManager::AnimateOut() {
    const RobotModel* model = CurrentModel();
    if (model == nullptr || !model->IsComplete()) {
        PlaySound(ButtonInactiveSound);
        return;
    }
    if (auto* machine = GetGameObject().GetComponent<DisplayableObject>()) {
        machine->AnimateOut();
    } else {
        Warning("No displayable object to hide the workshop with");
    }
    PlaySound(AnimateOutButtonSound);
}

// The model flies from the box to the front of the camera; once it faces the camera the robot
// shows off its new parts, the buddy slots and every box are saved, and after
// AssembleAnimationDelay seconds the model glides home.
void RobotBuildManager::UnloadBuddy() {
    RobotBoxMenu* boxes = BoxMenu();
    RobotModel* model = CurrentModel();
    Robot* visitor = robot.Get();
    // Only a complete robot leaves the workshop; the close button refuses the others, and a
    // scene event that comes anyway must not hand the robot a half-built model.
    if (boxes == nullptr || model == nullptr || visitor == nullptr || !model->IsComplete()) {
        Warning("No complete robot to take out of the workshop");
        return;
    }
    // The robot takes the model before the box lets go of it. `model` was read beforehand because
    // from the next call on CurrentModel() no longer returns this one.
    visitor->ReplaceModel(*model);
    boxes->ReplaceCurrentModel(nullptr);
    if (IRobotAnimation* animation = model->RobotAnimation()) {
        animation->ResetStationary();
    }
    engine::Transform* front = FrontOfCameraTarget.Get();
    if (front == nullptr) {
        Warning("No FrontOfCameraTarget to fly the robot to");
        return;
    }
    // The callback runs after the flight, when the model may be gone, so it captures a reference
    // to check instead of the raw pointer.
    const engine::Ref<RobotModel> handle(*model);
    StartRoutine(Utils::AnimationExtensions::AnimatePosition(model->GetTransform(), *front,
                                                             &BoxToFrontOfCameraAnimation));
    // Only the rotation glide carries the callback. Both glides share one curve and start
    // together, so its end stands for the end of the whole flight.
    StartRoutine(Utils::AnimationExtensions::AnimateRotation(
        model->GetTransform(), *front, &BoxToFrontOfCameraAnimation, [this, handle] {
            RobotModel* live = handle.Get();
            if (live != nullptr) {
                if (IRobotAnimation* animation = live->RobotAnimation()) {
                    const RobotPart* head = live->GetPart(RobotPart::PartType::Head);
                    // The layer is chosen before Assemble() plays, from the mood of the head, or
                    // None for a model without a head.
                    animation->SetLayer(
                        static_cast<int>(head != nullptr ? head->RobotMood : RobotLayer::None));
                    animation->Assemble();
                }
            }
            // Saving does not depend on the model still being there: the robot and the boxes are
            // each looked up afresh and saved if present.
            if (Robot* owner = robot.Get()) {
                owner->Save();
            }
            if (RobotBoxMenu* menu = BoxMenu()) {
                menu->SaveRobots();
            }
            // Passing false leaves the robot asleep until the glide home has ended.
            CallAfter(AssembleAnimationDelay, [this] { EnableRobotAfterUnload(false); });
        }));
}

// Last stage of the visit, reached from UnloadBuddy's timer or called by name from content. With
// `forceEnable` the robot wakes before the glide home; without it, the callback at the end of the
// glide wakes it.
void RobotBuildManager::EnableRobotAfterUnload(bool forceEnable) {
    Robot* visitor = robot.Get();
    if (visitor == nullptr) {
        return;
    }
    // When called early, the flight to the camera may still be running; it would pull the same
    // transform the other way.
    StopAllRoutines();
    if (!visitor->IsEnabled() && forceEnable) {
        visitor->EnableRobot();
    }
    RobotModel* model = visitor->Model();
    if (model == nullptr) {
        return;
    }
    StartRoutine(Utils::AnimationExtensions::AnimateLocalPosition(
        model->GetTransform(), glm::vec3(0.0F), &FrontOfCameraToBuddyAnimation));
    StartRoutine(Utils::AnimationExtensions::AnimateLocalRotation(
        model->GetTransform(), glm::quat(1.0F, 0.0F, 0.0F, 0.0F), &FrontOfCameraToBuddyAnimation,
        [this] {
            // The check keeps a robot already woken by `forceEnable` from being enabled a second
            // time. The event follows the waking, so its listeners find the robot enabled.
            if (Robot* owner = robot.Get(); owner != nullptr && !owner->IsEnabled()) {
                owner->EnableRobot();
            }
            OnRobotReturned.Invoke();
        }));
}

// Near enough: the part snaps into the model's slot of its type (replacing what was there) and
// the shelf shows a fresh copy; otherwise it goes back into the shelf's compartment.
void RobotBuildManager::EndDrag(RobotPart& part, RobotPartsShelf& shelf) {
    RobotModel* model = CurrentModel();
    const glm::vec3 at = part.GetTransform().Position();
    if (model != nullptr) {
        const glm::vec3 offset = at - model->GetTransform().Position();
        // Compares squares to spare a root. With a reach of 0.5 the limit is 0.25: an offset of
        // (0.3, 0.3, 0) gives 0.18 and attaches, (0.4, 0.4, 0) gives 0.32 and goes back. A part
        // exactly at the limit goes back.
        if (glm::dot(offset, offset) < AttachIfCloserThan * AttachIfCloserThan) {
            PutInPlaceSound.Play3D(part.GetTransform());
            model->AnimateSetPart(&part, PartToModelAnimation, FuseParticleEffect);
            shelf.SpawnPart();
            part.ActivateSounds();
            return;
        }
    }
    // Also reached when there is no current model, so a dropped part is not left hanging in the
    // air.
    PutBackSound.Play3D(shelf.GetTransform());
    shelf.FitInBox(part.GetTransform(), part.Bounds(), GoBackAnimation);
}

std::optional<glm::vec3> RobotBuildManager::RobotOrigin() const {
    // Being const, this reads the cached reference and cannot search as BoxMenu() does. It has no
    // value until some other call, such as the one in Update, has found the menu.
    const RobotBoxMenu* boxes = boxMenu.Get();
    const RobotModel* model = boxes != nullptr ? boxes->CurrentModel() : nullptr;
    if (model == nullptr) {
        return std::nullopt;
    }
    return model->GetTransform().Position();
}

IPaintable* RobotBuildManager::ClosestPart(const glm::vec3& world) {
    RobotModel* model = CurrentModel();
    RobotPart* part = model != nullptr ? model->GetClosestPart(world) : nullptr;
    if (part == nullptr) {
        return nullptr;
    }
    // The one `painted` member is reused, so the pointer stays valid as long as the manager does,
    // but the next successful call turns it to another part. Callers should not keep it across
    // calls.
    painted.Part = engine::Ref<RobotPart>(*part);
    return &painted;
}

void RobotBuildManager::PaintedPart::SetColor(const engine::Color& color) {
    // The part may have been replaced or destroyed since ClosestPart chose it; the colour is then
    // dropped.
    if (RobotPart* live = Part.Get()) {
        live->Color = color;
        live->UpdateColor();
    }
}

// Lets painting switch the rotator's input off and on; without a box menu or a rotator the call
// does nothing.
void RobotBuildManager::SetRotatorInputEnabled(bool enabled) {
    if (RobotBoxMenu* boxes = BoxMenu()) {
        if (RobotRotator* rotator = boxes->RobotRotator.Get()) {
            rotator->SetInputEnabled(enabled);
        }
    }
}

}  // namespace Pim
