/*
 * Builds the row of boxes and moves it, not a camera, to bring one box to the front. The lists
 * boxes and models run in parallel, and their index is also the blueprint index in the profile.
 * Changes of box go through SetCurrentBox, which either jumps and hides the row or starts a slide
 * that ends in FinishSlide. While scrolling is true, further changes are refused. Work put off to
 * a later frame holds handles to models, since a model may be destroyed in the meantime.
 */
#include "game/robot/RobotBoxMenu.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/framework/AnimationExtensions.h"
#include "game/robot/TemplateCopy.h"
#include "game/users/UserData.h"

namespace Pim {

PIM_REFLECT(RobotBoxMenu, "Pim.RobotBoxMenu",
            .Base<Utils::CustomComponent>()
                .Field("BoxSwitchingAnimation", &RobotBoxMenu::BoxSwitchingAnimation)
                .Field("BoxPrefab", &RobotBoxMenu::BoxPrefab)
                .Field("ModelPrefab", &RobotBoxMenu::ModelPrefab)
                .Field("BoxCount", &RobotBoxMenu::BoxCount)
                .Field("RobotRotator", &RobotBoxMenu::RobotRotator)
                .Field("PlayNextSound", &RobotBoxMenu::PlayNextSound)
                .Field("PlayPreviousSound", &RobotBoxMenu::PlayPreviousSound)
                .Field("ButtonInactiveSound", &RobotBoxMenu::ButtonInactiveSound)
                .Method("NextBox", &RobotBoxMenu::NextBox)
                .Method("PrevBox", &RobotBoxMenu::PrevBox)
                .Method("ReloadRobots", &RobotBoxMenu::ReloadRobots)
                .Method("SaveRobots", &RobotBoxMenu::SaveRobots)
                .Method("SetCurrentModel", &RobotBoxMenu::SetCurrentModel));

RobotModel* RobotBoxMenu::ModelAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= models.size()) {
        return nullptr;
    }
    return models[static_cast<std::size_t>(index)].Get();
}

RobotBox* RobotBoxMenu::BoxAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= boxes.size()) {
        return nullptr;
    }
    return boxes[static_cast<std::size_t>(index)].Get();
}

// Searches from the end, so the first hit is the highest index: complete, empty, complete gives 2.
// The -1 for no hit is below every valid box, which makes NextBox refuse.
int RobotBoxMenu::LastCompleteModel() const {
    for (int i = static_cast<int>(models.size()) - 1; i >= 0; --i) {
        if (const RobotModel* model = ModelAt(i); model != nullptr && model->IsComplete()) {
            return i;
        }
    }
    return -1;
}

void RobotBoxMenu::OnEnable() {
    // Must be set before ReloadRobots, which ends by jumping to currentBox. With a BoxCount of 5,
    // the values 0 to 4 are accepted.
    currentBox = Users::UserData::CurrentUser().LastOpenRobotBox;
    // A profile from another version, or a damaged one, may name a box this row does not have;
    // the row would otherwise stand on no box at all, with every button refused.
    if (currentBox < 0 || currentBox >= BoxCount) {
        Warning("The profile's last robot box " + std::to_string(currentBox) +
                " is not one of the " + std::to_string(BoxCount) + " boxes; showing the first");
        currentBox = 0;
    }
    ReloadRobots();
}

void RobotBoxMenu::OnDisable() {
    // Cleared first, because SetCurrentBox does nothing while scrolling is true. The jump then
    // puts the row in its resting place even if a slide was under way, and hides the boxes.
    scrolling = false;
    SetCurrentBox(currentBox, false);
    // Repeated here because SetCurrentBox returns before its own switch-off when no box was built.
    if (auto* rotator = RobotRotator.Get()) {
        rotator->SetInputEnabled(false);
    }
}

// 1. Destroy the old boxes; make the container "Boxes" when there is none.
// 2. Box i stands one box width (the first box's, on x) after box i - 1, the first one offset so
//    its meshes are centred on the container; model i, rebuilt from blueprint i, stands at its
//    box's RobotPosition.
// 3. Jump to the current box.
void RobotBoxMenu::ReloadRobots() {
    for (const engine::Ref<RobotBox>& box : boxes) {
        if (RobotBox* live = box.Get()) {
            live->GetGameObject().SetActive(false);
            engine::Destroy(live->GetGameObject());
        }
    }
    boxes.clear();
    models.clear();
    // The container is kept across reloads; only the boxes in it are replaced.
    if (!container) {
        engine::Transform* existing = GetTransform().Find("Boxes");
        if (existing == nullptr) {
            existing = &engine::GameObject::Create("Boxes", GetTransform()).GetTransform();
            existing->SetLocalPosition(glm::vec3(0.0F));
            existing->SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        }
        container = engine::Ref<engine::Transform>(*existing);
    }
    glm::vec3 nextPosition(0.0F);
    for (int i = 0; i < BoxCount; ++i) {
        RobotBox* box = InstantiateWith<RobotBox>(BoxPrefab, container.Get(), "RobotBox");
        if (box == nullptr) {
            // A missing box template ends the row early, and the boxes built so far remain usable.
            break;
        }
        if (i == 0) {
            const engine::Bounds& bounds = box->LocalBounds();
            // With a centre of (0.5, 1, 0) and a width of 2, box 0 stands at x -0.5, box 1 at 1.5
            // and box 2 at 3.5, all at y -1. The box is measured before its model is added, so the
            // robot does not affect the spacing.
            nextPosition = -bounds.Center();
            boxWidth = bounds.Size().x;
        } else {
            nextPosition.x += boxWidth;
        }
        box->GetTransform().SetLocalPosition(nextPosition);
        boxes.emplace_back(*box);

        RobotModel* model =
            InstantiateWith<RobotModel>(ModelPrefab, &box->ModelPlace(), "RobotModel");
        if (model == nullptr) {
            // Takes the box out again so that boxes and models keep the same length;
            // ReplaceCurrentModel indexes models after checking only the box.
            boxes.pop_back();
            engine::Destroy(box->GetGameObject());
            break;
        }
        model->LoadSavedRobot(i);
        model->GetTransform().SetLocalPosition(glm::vec3(0.0F));
        model->GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
        models.emplace_back(*model);
    }
    SetCurrentBox(currentBox, false);
}

void RobotBoxMenu::Show(int index, bool active) {
    if (RobotBox* box = BoxAt(index)) {
        box->GetGameObject().SetActive(active);
    }
    if (RobotModel* model = ModelAt(index)) {
        model->GetGameObject().SetActive(active);
        if (active) {
            SettleLater(*model);
        }
    }
}

// Asks for the standing pose one frame after the model is shown. The model and its animation are
// looked up again then, as either may have gone; a model without an animation needs no call.
void RobotBoxMenu::SettleLater(RobotModel& model) {
    if (model.RobotAnimation() == nullptr) {
        return;
    }
    const engine::Ref<RobotModel> handle(model);
    CallAfterFrames(1, [handle] {
        if (RobotModel* live = handle.Get()) {
            if (IRobotAnimation* animation = live->RobotAnimation()) {
                animation->Stationary();
            }
        }
    });
}

void RobotBoxMenu::ShowNeighbours(int offset) {
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        // With currentBox 2 of 5, an offset of 1 shows boxes 1 to 3 and an offset of 0 shows box 2
        // alone. An offset of -1 hides the whole row, as no distance is below 0.
        Show(i, std::abs(i - currentBox) <= offset);
    }
}

void RobotBoxMenu::SetBoxPlaySounds(int index, bool play) {
    if (RobotBox* box = BoxAt(index)) {
        if (auto* sounds = box->GetGameObject().GetComponentInChildren<PlaySoundGroupEvent>()) {
            sounds->PlaySounds = play;
        }
    }
}

void RobotBoxMenu::SetCurrentBox(int box, bool animate) {
    if (scrolling || box < 0 || box >= static_cast<int>(boxes.size())) {
        return;
    }
    // Has to come before currentBox changes, since CurrentModel() reads it and the sounds to stop
    // are those of the box being left.
    if (RobotModel* model = CurrentModel()) {
        model->DeactivateSounds();
    }
    if (auto* rotator = RobotRotator.Get()) {
        rotator->SetInputEnabled(false);
    }
    // Still centred on the old box. NextBox and PrevBox move by one, so the box they slide to is
    // among those shown.
    ShowNeighbours(1);
    currentBox = box;
    // The row moves the opposite way to the box: with a width of 2, box 2 needs the row at x -4,
    // which brings it to where box 0 stands when the row is at 0.
    const glm::vec3 target(-boxWidth * static_cast<float>(box), 0.0F, 0.0F);
    engine::Transform* row = container.Get();
    if (row == nullptr) {
        return;
    }
    if (animate) {
        // Set before the routine starts, so that the false written by FinishSlide is always the
        // later value.
        scrolling = true;
        StartRoutine(Utils::AnimationExtensions::AnimateLocalPosition(
            *row, target, &BoxSwitchingAnimation, [this] { FinishSlide(); }));
        return;
    }
    row->SetLocalPosition(target);
    ShowNeighbours(-1);
}

void RobotBoxMenu::FinishSlide() {
    // currentBox already names the new box, so this hides the one just left. Showing comes before
    // the sounds and the rotator, which then work on an active model.
    ShowNeighbours(0);
    scrolling = false;
    if (RobotModel* model = CurrentModel()) {
        model->ActivateSounds();
        if (auto* rotator = RobotRotator.Get()) {
            rotator->SetTarget(model->GetTransform());
            rotator->SetInputEnabled(true);
        }
    }
    SetBoxPlaySounds(currentBox, true);
}

void RobotBoxMenu::PlaySound(const engine::Ref<Audio::PlaySoundClip>& sound) {
    if (Audio::PlaySoundClip* player = sound.Get()) {
        player->PlaySound();
    }
}

void RobotBoxMenu::NextBox() {
    // Standing on box 1, a last complete model of 0 refuses the press and one of 1 opens box 2.
    if (!scrolling && LastCompleteModel() >= currentBox) {
        SetCurrentBox(currentBox + 1, true);
        PlaySound(PlayNextSound);
    } else {
        PlaySound(ButtonInactiveSound);
    }
}

void RobotBoxMenu::PrevBox() {
    // Box 0 has nothing before it; going back needs no complete robot.
    if (!scrolling && currentBox > 0) {
        SetCurrentBox(currentBox - 1, true);
        PlaySound(PlayPreviousSound);
    } else {
        PlaySound(ButtonInactiveSound);
    }
}

// 1. The current box's own model goes, unless it has already left the box (the workshop flew it
//    to the robot).
// 2. With no model given, a new empty one stands where the box's model stands.
// 3. The model joins the box, keeping its world pose; the rotator takes it half a second later.
void RobotBoxMenu::ReplaceCurrentModel(RobotModel* model) {
    RobotBox* box = BoxAt(currentBox);
    if (box == nullptr) {
        Warning("There is no current box to put a model into");
        return;
    }
    engine::Transform& place = box->ModelPlace();
    // A model that has left the box now belongs elsewhere and must not be destroyed. Passing in
    // the current model itself is also allowed and leaves it alive.
    if (RobotModel* old = CurrentModel();
        old != nullptr && old != model && old->GetTransform().IsChildOf(box->GetTransform())) {
        old->GetGameObject().SetActive(false);
        engine::Destroy(old->GetGameObject());
    }
    if (model == nullptr) {
        model = InstantiateWith<RobotModel>(ModelPrefab, nullptr, "RobotModel");
        if (model == nullptr) {
            return;
        }
        // Made without a parent and put at the place's pose first, because the SetParent below
        // keeps the world pose as it is.
        model->GetTransform().SetPosition(place.Position());
        model->GetTransform().SetRotation(place.Rotation());
    }
    models[static_cast<std::size_t>(currentBox)] = engine::Ref<RobotModel>(*model);
    model->GetTransform().SetParent(&place, engine::ParentMode::KeepWorld);
    const engine::Ref<RobotModel> handle(*model);
    // The model may be replaced or destroyed within the half second, so the handle is tested
    // before use.
    CallAfter(0.5F, [this, handle] {
        RobotModel* live = handle.Get();
        if (live == nullptr) {
            return;
        }
        if (auto* rotator = RobotRotator.Get()) {
            rotator->SetTarget(live->GetTransform());
            rotator->SetInputEnabled(true);
        }
        SettleLater(*live);
    });
}

void RobotBoxMenu::SaveRobots() {
    Users::UserData::CurrentUser().LastOpenRobotBox = currentBox;
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        // An entry whose model is gone is skipped, leaving its blueprint in the profile as it was.
        if (RobotModel* model = ModelAt(i)) {
            model->SaveRobot(i);
        }
    }
    // Called once after the loop, when all the blueprints are up to date.
    Users::UserData::SaveAllUsers();
}

// Switches the box in front without moving the row. The model's own sounds and the rotator are not
// touched here; FinishSlide sees to those after a slide.
void RobotBoxMenu::SetCurrentModel(bool isActive) {
    if (RobotBox* box = BoxAt(currentBox)) {
        box->GetGameObject().SetActive(isActive);
    }
    if (RobotModel* model = CurrentModel()) {
        model->GetGameObject().SetActive(isActive);
        SettleLater(*model);
    }
    SetBoxPlaySounds(currentBox, isActive);
}

}  // namespace Pim
