/*
 * Loads robot parts from the catalogue, keeps their paint applied and moves them into a model's
 * bone. The object's name serves as the identifier, so loading sets it and the unlock check and
 * saving rely on it. Painting works by comparison: other code just assigns Color, and Update
 * writes it to the renderer once it differs from appliedColor. Fitting runs as a routine on the
 * part itself, which waits for three animations before it attaches the part to the bone.
 */
#include "game/robot/RobotPart.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ScopeExit.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/StringExtensions.h"
#include "game/robot/LocalBounds.h"
#include "game/users/UserData.h"

namespace Pim {

PIM_REFLECT(RobotPart, "Pim.RobotPart",
            .Base<Utils::CustomComponent>()
                .Field("GhostVersion", &RobotPart::GhostVersion)
                .Tooltip("template shown on the shelf while the part is locked")
                .Field("AlwaysUnlocked", &RobotPart::AlwaysUnlocked)
                .Field("Type", &RobotPart::Type)
                .Field("RobotMood", &RobotPart::RobotMood)
                .Field("Color", &RobotPart::Color)
                .Field("RendererToColor", &RobotPart::RendererToColor)
                .Field("SoundContainer", &RobotPart::SoundContainer)
                .Method("UpdateColor", &RobotPart::UpdateColor)
                .Method("ReinitializeMaterial", &RobotPart::ReinitializeMaterial)
                .Method("ActivateSounds", &RobotPart::ActivateSounds)
                .Method("DeactivateSounds", &RobotPart::DeactivateSounds));

RobotPart* RobotPart::LoadRobotPart(std::string_view identifier) {
    if (Utils::StringExtensions::IsEmpty(identifier)) {
        return nullptr;
    }
    // Without current content there is no catalogue to ask; that case is reported in the same way
    // as an unknown identifier.
    const engine::Template* source =
        engine::Content::HasCurrent()
            ? engine::Content::Current().Catalogue().FindTemplate(identifier)
            : nullptr;
    if (source == nullptr) {
        engine::Log::Error("Couldn't find robot part " + std::string(identifier) +
                           ", make sure its template is in the content folder");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*source);
    if (copy == nullptr) {
        engine::Log::Error("Couldn't find robot part " + std::string(identifier) +
                           ", make sure its template is in the content folder");
        return nullptr;
    }
    copy->SetName(std::string(identifier));
    // Looks at the root object only, so a RobotPart further down the template does not count.
    auto* part = copy->GetComponent<RobotPart>();
    if (part == nullptr) {
        engine::Log::Error(std::string(identifier) + " does not have a RobotPart component!");
        // Switched off at once, so nothing of it runs or shows before the destroy goes through.
        copy->SetActive(false);
        engine::Destroy(*copy);
        return nullptr;
    }
    // A mismatch is only logged; the part is still returned.
    if (part->PartId() != identifier) {
        engine::Log::Error("The loaded robot part for " + std::string(identifier) +
                           " has the wrong identifier!");
    }
    return part;
}

const std::string& RobotPart::PartId() const {
    return GetGameObject().Name();
}

bool RobotPart::IsUnlocked() const {
    if (AlwaysUnlocked) {
        return true;
    }
    const auto& unlocked = Users::UserData::CurrentUser().UnlockedRobotParts;
    // An exact, case-sensitive match on the object's name, so renaming a live part changes the
    // answer.
    return std::find(unlocked.begin(), unlocked.end(), PartId()) != unlocked.end();
}

void RobotPart::OnEnable() {
    // Enabling a part again also silences it, so sounds must be activated after the part is
    // enabled, not before.
    DeactivateSounds();
    UpdateColor();
}

void RobotPart::Update() {
    // The first test retries each frame until a renderer is found; the second catches a colour
    // assigned after enabling, as LoadPart does.
    if (!materialCached || Color != appliedColor) {
        UpdateColor();
    }
}

void RobotPart::UpdateColor() {
    // Recorded even when no renderer exists yet. The paint is not lost, because materialCached
    // stays false and Update keeps calling until it can be written.
    appliedColor = Color;
    if (!RendererToColor) {
        RendererToColor = GetGameObject().GetComponentInChildren<engine::render::Renderer>(
            engine::IncludeInactive::Yes);
    }
    if (!materialCached) {
        // The renderer's own copy, so each part is tinted alone.
        material = RendererToColor;
        materialCached = static_cast<bool>(material);
    }
    if (engine::render::Renderer* renderer = material.Get()) {
        renderer->Material().SetColor(TintColorName, appliedColor);
    }
}

// RendererToColor is left alone, so the next update asks the same renderer again; clearing the
// flag is what makes Update do so even if the colour has not changed.
void RobotPart::ReinitializeMaterial() {
    material = {};
    materialCached = false;
}

void RobotPart::ActivateSounds() {
    if (engine::GameObject* sounds = SoundContainer.Get()) {
        sounds->SetActive(true);
    }
}

void RobotPart::DeactivateSounds() {
    if (engine::GameObject* sounds = SoundContainer.Get()) {
        sounds->SetActive(false);
    }
}

// Kept after the first call, so later changes to the meshes do not show here; GenerateBounds
// measures anew.
const engine::Bounds& RobotPart::Bounds() {
    if (!generatedBounds) {
        cachedBounds = GenerateBounds();
        generatedBounds = true;
    }
    return cachedBounds;
}

engine::Bounds RobotPart::GenerateBounds() const {
    return GenerateLocalBounds(GetTransform());
}

// Does not touch the model's slot: a part already on the bone stays there, unlike with
// RobotModel::AnimateSetPart.
void RobotPart::FitInModel(engine::Transform& bone, const CurveAndDuration& animation,
                           Utils::CompletionFunction completion) {
    StartRoutine(
        FitRoutine(engine::Ref<engine::Transform>(bone), animation, std::move(completion)));
}

// The parameters are taken by value because the routine outlives the call that starts it; the
// animation pointers passed below refer to the routine's own copy.
engine::Routine RobotPart::FitRoutine(engine::Ref<engine::Transform> bone,
                                      CurveAndDuration animation,
                                      Utils::CompletionFunction completion) {
    engine::Transform& self = GetTransform();
    self.SetParent(nullptr, engine::ParentMode::KeepWorld);
    engine::Transform* boneTransform = bone.Get();
    if (boneTransform == nullptr) {
        co_return;
    }
    engine::GameObject& target = engine::GameObject::Create("Target", *boneTransform);
    target.GetTransform().SetLocalPositionAndRotation(glm::vec3(0.0F), glm::quat(1, 0, 0, 0));
    const engine::Ref<engine::GameObject> targetHandle(target);
    // The target goes however the routine ends, finished or cut short by a disable.
    const engine::ScopeExit dropTarget([targetHandle] {
        if (engine::GameObject* live = targetHandle.Get()) {
            engine::Destroy(*live);
        }
    });

    // Shared with the callbacks, so the counter exists for as long as one of them does.
    auto completed = std::make_shared<int>(0);
    const auto count = [completed] { ++*completed; };
    // The part ends at unit scale within the model, however large the model stands (a model
    // shown small in a workshop box scales its parts with it).
    AnimateLocalScale(boneTransform->LossyScale(), &animation, count);
    AnimatePosition(target.GetTransform(), &animation, count);
    AnimateRotation(target.GetTransform(), &animation, count);
    // Scale, position and rotation each add one, so the part is attached only when all three are
    // done, in whatever order they end.
    while (*completed < 3) {
        co_await engine::NextFrame{};
    }
    // The bone may have been destroyed during the flight; the part then stays a root, and the
    // completion is still called.
    if (engine::Transform* live = bone.Get()) {
        self.SetParent(live, engine::ParentMode::KeepWorld);
    }
    if (completion) {
        completion();
    }
}

}  // namespace Pim
