/*
 * Fills a compartment with a part or its ghost and carries an unlocked part through a drag.
 * SpawnPart loads the copy and passes it to FitInBox, whose routine scales it, moves it and
 * parents it under SpawnTarget. StartDragging then finds it below the shelf and hands it to a
 * Draggable, and the end of that drag goes through EndDrag to the build manager. The fitting flag
 * links the two: set before the routine starts and cleared at its end, it refuses a second fit and
 * a drag meanwhile.
 */
#include "game/workshop/assembly/RobotPartsShelf.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/AnimationExtensions.h"
#include "game/paint/ColorWheel.h"
#include "game/robot/LocalBounds.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotPart.h"
#include "game/robot/RobotRotator.h"
#include "game/workshop/DragToSpawnButton.h"
#include "game/workshop/Draggable.h"
#include "game/workshop/assembly/RobotBuildManager.h"
#include "game/workshop/assembly/RobotPartsMenu.h"

namespace Pim {

// Scene data refers to the type and its fields by these quoted names, so changing a string here
// breaks content that uses it, even when the C++ member keeps its name.
PIM_REFLECT(RobotPartsShelf, "Pim.RobotPartsShelf",
            .Base<Utils::CustomComponent>()
                .Field("SpawnTarget", &RobotPartsShelf::SpawnTarget)
                .Field("HighlightParticleEffect", &RobotPartsShelf::HighlightParticleEffect)
                .Field("VisibleObjects", &RobotPartsShelf::VisibleObjects)
                .Field("StartDragSound", &RobotPartsShelf::StartDragSound)
                .Field("LoopDragSound", &RobotPartsShelf::LoopDragSound)
                .Field("EndDragSound", &RobotPartsShelf::EndDragSound)
                .Method("Highlight", &RobotPartsShelf::Highlight)
                .Method("ClearHighlight", &RobotPartsShelf::ClearHighlight));

// Looked up on first use and then kept. A miss is not remembered, so a shelf placed under its menu
// later still finds it; callers must be ready for null.
RobotPartsMenu* RobotPartsShelf::Menu() {
    if (!menu) {
        if (auto* found = GetGameObject().GetComponentInParent<RobotPartsMenu>()) {
            menu = engine::Ref<RobotPartsMenu>(*found);
        }
    }
    return menu.Get();
}

RobotBuildManager* RobotPartsShelf::Manager() {
    if (!manager) {
        if (auto* found = GetGameObject().GetComponentInParent<RobotBuildManager>()) {
            manager = engine::Ref<RobotBuildManager>(*found);
        }
    }
    return manager.Get();
}

// Searches the loaded objects instead of the shelf's parents, and the first wheel found wins.
// Without one the result is null and the search runs again on the next call.
ColorWheel* RobotPartsShelf::Wheel() {
    if (!wheel) {
        const std::vector<ColorWheel*> wheels = engine::FindObjectsOfType<ColorWheel>();
        if (!wheels.empty()) {
            wheel = engine::Ref<ColorWheel>(*wheels.front());
        }
    }
    return wheel.Get();
}

// Inactive children count, since the part may sit under an object that SetVisible has switched
// off. While FitRoutine has the part detached from its parent, this does not find it.
RobotPart* RobotPartsShelf::Part() const {
    return GetGameObject().GetComponentInChildren<RobotPart>(engine::IncludeInactive::Yes);
}

engine::GameObject* RobotPartsShelf::Shown() const {
    return shown.Get();
}

// 1. An empty name means the part remembered; a given one is remembered.
// 2. The copy is named after its template, its identifier, and the shelf's drag-to-spawn button
//    now pulls it out.
// 3. A locked part gives way to its ghost, fitted by the ghost's own bounds, or to nothing.
void RobotPartsShelf::SpawnPart(const std::string& given) {
    if (!given.empty()) {
        partTemplate = given;
    }
    if (partTemplate.empty()) {
        Warning("No part to show");
        return;
    }
    RobotPart* part = RobotPart::LoadRobotPart(partTemplate);
    if (auto* button = GetGameObject().GetComponentInChildren<DragToSpawnButton>(
            engine::IncludeInactive::Yes)) {
        // Set before the null check below, so the button calls this shelf even when loading
        // failed; StartDragging then returns false for want of a part. The lambda holds a bare
        // this and must not be called once the shelf is gone.
        button->SpawnObject = [this] { return StartDragging(); };
    }
    if (part == nullptr) {
        return;
    }
    engine::GameObject* show = &part->GetGameObject();
    engine::Bounds bounds = part->Bounds();
    if (!part->IsUnlocked()) {
        // Stays null when there is no ghost or it cannot be made, which leaves the compartment
        // empty through the check below.
        show = nullptr;
        if (!part->GhostVersion.empty()) {
            show = engine::InstantiateTemplate(part->GhostVersion);
            if (show != nullptr) {
                show->SetName(part->GhostVersion);
                bounds = GenerateLocalBounds(show->GetTransform());
            }
        }
        // The locked copy goes only after GhostVersion has been read from it.
        part->GetGameObject().SetActive(false);
        engine::Destroy(part->GetGameObject());
    }
    if (show == nullptr) {
        return;
    }
    shown = engine::Ref<engine::GameObject>(*show);
    FitInBox(show->GetTransform(), bounds, CurveAndDuration::Instant());
}

// Refused while another drag runs, while this shelf is fitting, while the menu takes no input
// and for a locked part; touching a part clears its highlight either way, since the child has
// found it.
bool RobotPartsShelf::StartDragging() {
    RobotPart* part = Part();
    if (part == nullptr) {
        return false;
    }
    ClearHighlight();
    RobotPartsMenu::RemoveHighlight(part->PartId());
    RobotPartsMenu* list = Menu();
    if (Draggable::CurrentlyDragging || fitting || list == nullptr || !list->InputEnabled() ||
        !part->IsUnlocked()) {
        return false;
    }
    RobotBuildManager* bench = Manager();
    if (bench == nullptr) {
        Warning("No build manager above the shelf");
        return false;
    }
    // Every refusal comes before this point, because only EndDrag switches these inputs back on.
    SetDragInputs(false);
    auto& draggable = part->GetGameObject().AddComponent<Draggable>();
    if (engine::Transform* plane = bench->DragPlane.Get()) {
        draggable.PlaneTransform = engine::Ref<engine::Transform>(*plane);
        draggable.TargetRotation = plane->Rotation();
    }
    draggable.SmoothTime = bench->DragSmoothTime;
    StartDragSound.Play3D(part->GetTransform());
    LoopDragSound.Play3D(part->GetTransform());
    // The callback runs when the drag ends, by which time the part may have been destroyed, so it
    // keeps a checked handle and not a pointer.
    const engine::Ref<RobotPart> handle(*part);
    draggable.StartDragging([this, handle] {
        if (RobotPart* live = handle.Get()) {
            EndDrag(*live);
        }
    });
    return true;
}

void RobotPartsShelf::SetDragInputs(bool enabled) {
    if (ColorWheel* colors = Wheel()) {
        colors->SetInputEnabled(enabled);
    }
    if (RobotBuildManager* bench = Manager()) {
        if (RobotBoxMenu* boxes = bench->BoxMenu()) {
            if (RobotRotator* rotator = boxes->RobotRotator.Get()) {
                rotator->SetInputEnabled(enabled);
            }
        }
    }
    if (RobotPartsMenu* list = Menu()) {
        if (engine::ui::ScrollView* scroll = list->Scroll.Get()) {
            scroll->SetEnabled(enabled);
        }
    }
}

void RobotPartsShelf::EndDrag(RobotPart& part) {
    SetDragInputs(true);
    EndDragSound.Play3D(part.GetTransform());
    LoopDragSound.Stop();
    // StartDragging adds a new Draggable for each drag, so the used one has to go or they would
    // pile up on the part.
    if (auto* draggable = part.GetGameObject().GetComponent<Draggable>()) {
        engine::Destroy(*draggable);
    }
    engine::Transform& transform = part.GetTransform();
    // Done before the build manager takes over, so it sees the corrected place: a local z of 0.9
    // becomes 1.4, while 2.0 stays.
    if (transform.LocalPosition().z < MIN_DROP_Z) {
        glm::vec3 local = transform.LocalPosition();
        local.z = MIN_DROP_Z;
        transform.SetLocalPosition(local);
    }
    if (RobotBuildManager* bench = Manager()) {
        bench->EndDrag(part, *this);
    }
}

void RobotPartsShelf::FitInBox(engine::Transform& target, const engine::Bounds& bounds,
                               const CurveAndDuration& animation,
                               std::function<void()> completion) {
    if (fitting) {
        return;
    }
    // Here too the completion is dropped without being called, so a caller cannot count on it when
    // the shelf has no SpawnTarget.
    if (!SpawnTarget) {
        Warning("No SpawnTarget to fit the part into");
        return;
    }
    // Set before the routine starts: if the routine finished within StartRoutine, setting the flag
    // afterwards would leave it on for good.
    fitting = true;
    StartRoutine(FitRoutine(engine::Ref<engine::Transform>(target), bounds, animation,
                            std::move(completion)));
}

// The part is shrunk to the compartment's smallest side and never enlarged, then placed so the
// centre of its bounds lies on the compartment's vertical axis and its lowest point on the
// compartment's floor.
engine::Routine RobotPartsShelf::FitRoutine(engine::Ref<engine::Transform> target,
                                            engine::Bounds bounds, CurveAndDuration animation,
                                            std::function<void()> completion) {
    engine::Transform* box = SpawnTarget.Get();
    engine::Transform* moved = target.Get();
    if (box != nullptr && moved != nullptr) {
        // Without a parent, local scale equals world scale, so the factor worked out from the
        // box's world lengths can be applied directly.
        moved->SetParent(nullptr, engine::ParentMode::KeepWorld);
        const float xMag = glm::length(box->TransformVector(glm::vec3(1.0F, 0.0F, 0.0F)));
        const float yMag = glm::length(box->TransformVector(glm::vec3(0.0F, 1.0F, 0.0F)));
        const float zMag = glm::length(box->TransformVector(glm::vec3(0.0F, 0.0F, 1.0F)));
        const float size = std::min({xMag, yMag, zMag});
        const glm::vec3 extent = bounds.Size();
        const float largest = std::max({extent.x, extent.y, extent.z});
        // A box of 2 x 3 x 2.5 gives size 2; a part of 4 x 1 x 2 then gets min(1, 2 / 4) = 0.5,
        // and one whose largest side is 1 keeps scale 1. Empty bounds also keep 1, which avoids
        // dividing by zero.
        const float scale = largest > 0.0F ? std::min(1.0F, size / largest) : 1.0F;
        const glm::vec3 centre = box->Rotation() * (bounds.Center() * scale);
        engine::GameObject& goal = engine::GameObject::Create("Target", *box);
        // Subtracting the centre puts the middle of the bounds on the box's position; the last
        // term lowers it by half the spare height. With yMag 3 and a scaled height of 0.5 it drops
        // 1.25, so its lowest point lies 1.5 below the middle, on the floor.
        goal.GetTransform().SetPosition(box->Position() - centre -
                                        0.5F * (yMag - scale * extent.y) * box->Up());
        goal.GetTransform().SetRotation(box->Rotation());
        const engine::Ref<engine::GameObject> goalHandle(goal);

        // Shared with the three animations, which may outlive this routine when it is stopped.
        auto running = std::make_shared<int>(3);
        auto done = [running] { --*running; };
        StartRoutine(Utils::AnimationExtensions::AnimateLocalScale(*moved, glm::vec3(scale),
                                                                   &animation, done));
        StartRoutine(Utils::AnimationExtensions::AnimatePosition(*moved, goal.GetTransform(),
                                                                 &animation, done));
        StartRoutine(Utils::AnimationExtensions::AnimateRotation(*moved, goal.GetTransform(),
                                                                 &animation, done));
        // Also ends when the part or the goal is destroyed, since waiting for the count alone
        // might then never finish.
        while (*running > 0 && target.Get() != nullptr && goalHandle.Get() != nullptr) {
            co_await engine::NextFrame{};
        }
        // Both ends are fetched again because either may have gone during the wait. Parenting
        // under the compartment is what lets Part() find the part again.
        if (engine::Transform* live = target.Get();
            live != nullptr && SpawnTarget.Get() != nullptr) {
            live->SetParent(SpawnTarget.Get(), engine::ParentMode::KeepWorld);
        }
        if (engine::GameObject* temporary = goalHandle.Get()) {
            engine::Destroy(*temporary);
        }
    }
    // Cleared before the completion is called, so that the completion may itself start another
    // fit. Both steps also run when the box or the part was already gone at the start.
    fitting = false;
    if (completion) {
        completion();
    }
}

void RobotPartsShelf::Highlight() {
    if (engine::particles::ParticleSystem* effect = HighlightParticleEffect.Get()) {
        effect->Play();
    }
    highlightOn = true;
}

void RobotPartsShelf::ClearHighlight() {
    if (engine::particles::ParticleSystem* effect = HighlightParticleEffect.Get()) {
        effect->StopAndClear();
    }
    highlightOn = false;
}

// Hiding clears the effect but leaves highlightOn alone, so a highlighted shelf that scrolls out
// of the list and back starts its effect again.
void RobotPartsShelf::SetVisible(bool visible) {
    for (const engine::Ref<engine::GameObject>& object : VisibleObjects) {
        if (engine::GameObject* live = object.Get()) {
            live->SetActive(visible);
        }
    }
    engine::particles::ParticleSystem* effect = HighlightParticleEffect.Get();
    if (effect == nullptr) {
        return;
    }
    if (visible && highlightOn) {
        // The menu updates visibility every frame, so an effect already running must not be
        // started afresh.
        if (!effect->IsPlaying()) {
            Warning("Play");
            effect->Play();
        }
        return;
    }
    effect->StopAndClear();
}

}  // namespace Pim
