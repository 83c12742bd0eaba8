/*
 * Assembles a robot by hanging parts under three bones, and converts it to and from the profile's
 * blueprints. The scene itself records which part fills a slot: GetPart searches below the bone
 * each time, and nothing caches the answer. Beside it stands keptIds, which holds saved
 * identifiers that could not be loaded; RemovePart clears both, and SlotForSaving reads the live
 * part first, then the kept identifier. Setting, loading and animating a part all go through
 * RemovePart before the new part is attached, and that order keeps a slot to one part.
 */
#include "game/robot/RobotModel.h"

#include <utility>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/AnimationExtensions.h"
#include "game/framework/StringExtensions.h"
#include "game/robot/LocalBounds.h"
#include "game/users/UserData.h"

namespace Pim {

PIM_REFLECT(RobotModel, "Pim.RobotModel",
            .Base<Utils::CustomComponent>()
                .Field("TopBone", &RobotModel::TopBone)
                .Field("MidBone", &RobotModel::MidBone)
                .Field("BottomBone", &RobotModel::BottomBone)
                .Method("ActivateSounds", &RobotModel::ActivateSounds)
                .Method("DeactivateSounds", &RobotModel::DeactivateSounds)
                .Method("SaveRobot", &RobotModel::SaveRobot)
                .Method("LoadSavedRobot", &RobotModel::LoadSavedRobot));

namespace {

constexpr glm::quat Identity(1.0F, 0.0F, 0.0F, 0.0F);

// Filler for list positions nobody has saved to; the identifiers stay at their default, and only
// the colours are set.
Users::User::RobotBlueprint EmptyBlueprint() {
    Users::User::RobotBlueprint blueprint;
    blueprint.HeadColor = engine::Color::Clear();
    blueprint.BodyColor = engine::Color::Clear();
    blueprint.LegsColor = engine::Color::Clear();
    return blueprint;
}

}  // namespace

// Index into keptIds. The default branch takes the head and any unlisted value, matching GetBone,
// so that a type's bone and its kept identifier stay paired.
std::size_t RobotModel::Slot(PartType type) {
    switch (type) {
        case PartType::Legs:
            return 0;
        case PartType::Body:
            return 1;
        default:
            return 2;
    }
}

engine::Transform* RobotModel::GetBone(PartType type) const {
    switch (type) {
        case PartType::Body:
            return MidBone.Get();
        case PartType::Legs:
            return BottomBone.Get();
        default:
            return TopBone.Get();
    }
}

// Walks the bone's objects afresh on each call, so the result follows parts attached or removed
// elsewhere; callers in a tight loop pay for the search each time.
RobotPart* RobotModel::GetPart(PartType type) const {
    const engine::Transform* bone = GetBone(type);
    if (bone == nullptr) {
        return nullptr;
    }
    // A model in a box out of view is switched off with its box, yet it still holds its robot:
    // only objects switched off inside the model hide a part, or a hidden box would save empty.
    for (RobotPart* part :
         bone->GetGameObject().GetComponentsInChildren<RobotPart>(engine::IncludeInactive::Yes)) {
        // A removed part lingers until the end of the frame; it no longer fills the slot.
        if (part->Type == type && !part->GetGameObject().IsDestroyScheduled() &&
            ActiveWithin(part->GetTransform(), GetTransform())) {
            return part;
        }
    }
    return nullptr;
}

bool RobotModel::IsComplete() const {
    return GetPart(PartType::Head) != nullptr && GetPart(PartType::Body) != nullptr &&
           GetPart(PartType::Legs) != nullptr;
}

// A part with no mood leaves the animation's layer as it is, so a mood given by an earlier part is
// not cleared by a later neutral one.
void RobotModel::ApplyMood(const RobotPart& part) {
    if (part.RobotMood == RobotLayer::None) {
        return;
    }
    if (IRobotAnimation* animation = RobotAnimation()) {
        animation->SetLayer(static_cast<int>(part.RobotMood));
    }
}

RobotPart* RobotModel::SetPart(RobotPart* part) {
    if (part == nullptr) {
        return nullptr;
    }
    // Must come before the new part is parented: with both under the bone, GetPart could pick the
    // new part and have it destroyed in place of the old.
    RemovePart(part->Type);
    engine::Transform& transform = part->GetTransform();
    if (engine::Transform* bone = GetBone(part->Type)) {
        transform.SetParent(bone, engine::ParentMode::KeepLocal);
    } else {
        Warning("No bone for the " +
                std::string(part->Type == PartType::Body   ? "body"
                            : part->Type == PartType::Legs ? "legs"
                                                           : "head") +
                " of the robot model");
    }
    // KeepLocal carried over whatever local pose the part had, so position, rotation and scale are
    // all reset here.
    transform.SetLocalPositionAndRotation(glm::vec3(0.0F), Identity);
    transform.SetLocalScale(glm::vec3(1.0F));
    ApplyMood(*part);
    return part;
}

// SetPart returns on null before it removes anything, which is why a failed load leaves the slot's
// present part and kept identifier as they were.
RobotPart* RobotModel::LoadPart(std::string_view partId, const engine::Color& color) {
    RobotPart* part = RobotPart::LoadRobotPart(partId);
    if (part != nullptr) {
        part->Color = color;
    }
    return SetPart(part);
}

RobotPart* RobotModel::LoadSavedPart(PartType type, std::string_view partId,
                                     const engine::Color& color) {
    RobotPart* part = RobotPart::LoadRobotPart(partId);
    // A saved slot naming a part of another type (content changed, or a damaged profile) would
    // otherwise land in the other part's slot and be saved there: it stays out and is kept.
    if (part != nullptr && part->Type != type) {
        Warning("The saved part " + part->PartId() + " does not fit the slot it was saved in");
        // Destruction is put off, so the misfit is switched off now to keep it from showing or
        // running in the meantime.
        part->GetGameObject().SetActive(false);
        engine::Destroy(part->GetGameObject());
        part = nullptr;
    }
    if (part != nullptr) {
        part->Color = color;
        return SetPart(part);
    }
    // Reached for a failed load and for a misfit alike. A blank identifier means no part was
    // saved, so there is nothing to keep, and a live part in the slot outranks the saved one.
    if (!Utils::StringExtensions::IsEmpty(partId) && GetPart(type) == nullptr) {
        keptIds[Slot(type)] = SavedSlot{std::string(partId), color};
    }
    return nullptr;
}

void RobotModel::AnimateSetPart(RobotPart* part, const CurveAndDuration& animation,
                                std::string_view particleEffect,
                                Utils::CompletionFunction completion) {
    if (part == nullptr) {
        return;
    }
    // Read now because the callback below still needs the type for its effect, even if the part is
    // gone by then.
    const PartType type = part->Type;
    RemovePart(type);
    engine::Transform* bone = GetBone(type);
    engine::Transform& moving = part->GetTransform();
    // As a root, the part's local scale equals its world scale, which is what lets the local scale
    // routine aim at the bone's world scale.
    moving.SetParent(nullptr, engine::ParentMode::KeepWorld);
    if (bone == nullptr) {
        Warning("No bone to animate the part " + part->PartId() + " into");
        return;
    }
    namespace Anim = Utils::AnimationExtensions;
    StartRoutine(Anim::AnimatePosition(moving, *bone, &animation));
    StartRoutine(Anim::AnimateRotation(moving, *bone, &animation));
    // Either object may be destroyed during the flight, so the callback looks both up again
    // through handles instead of holding the references.
    const engine::Ref<engine::Transform> partHandle(moving);
    const engine::Ref<engine::Transform> boneHandle(*bone);
    // Unit scale within the model, however large the model stands: a robot shown small in a
    // workshop box takes its new part at its own size.
    StartRoutine(Anim::AnimateLocalScale(
        moving, bone->LossyScale(), &animation,
        [this, partHandle, boneHandle, type, effect = std::string(particleEffect),
         done = std::move(completion)] {
            engine::Transform* live = partHandle.Get();
            engine::Transform* target = boneHandle.Get();
            if (live != nullptr && target != nullptr) {
                live->SetParent(target, engine::ParentMode::KeepWorld);
                if (auto* fitted = live->GetGameObject().GetComponent<RobotPart>()) {
                    // RemovePart cleared this at the start, but the slot looks empty during the
                    // flight, so a LoadSavedPart in that time may have stored an identifier again.
                    keptIds[Slot(fitted->Type)].reset();
                }
            }
            // Needs only the bone: the effect plays and the completion below runs even if the part
            // was destroyed on the way.
            if (!effect.empty() && target != nullptr) {
                if (type == PartType::Body) {
                    // Where the body meets the head and the legs.
                    for (const engine::Transform* joint : {TopBone.Get(), BottomBone.Get()}) {
                        if (joint != nullptr) {
                            engine::InstantiateTemplate(effect, joint->Position(), Identity);
                        }
                    }
                } else {
                    engine::InstantiateTemplate(effect, target->Position(), Identity);
                }
            }
            if (done) {
                done();
            }
        }));
}

void RobotModel::RemovePart(PartType type) {
    // Cleared before the early return, so a slot with no live part forgets its saved identifier
    // too.
    keptIds[Slot(type)].reset();
    RobotPart* part = GetPart(type);
    if (part == nullptr) {
        return;
    }
    part->DeactivateSounds();
    // The object stays in the scene until the end of the frame; GetPart skips it by its destroy
    // mark, so the slot reads as empty at once.
    engine::Destroy(part->GetGameObject());
}

void RobotModel::RemoveAllParts(bool unload) {
    static_cast<void>(unload);
    RemovePart(PartType::Head);
    RemovePart(PartType::Body);
    RemovePart(PartType::Legs);
}

RobotModel::SavedSlot RobotModel::SlotForSaving(PartType type) const {
    if (const RobotPart* part = GetPart(type)) {
        return {part->PartId(), part->Color};
    }
    if (const auto& kept = keptIds[Slot(type)]) {
        return *kept;
    }
    return {};
}

void RobotModel::SaveRobot(int index) {
    if (index < 0) {
        Warning("Cannot save a robot at index " + std::to_string(index));
        return;
    }
    auto& robots = Users::UserData::CurrentUser().BuiltRobots;
    // Grows the list until the index is valid. With one robot saved and index 3, three blueprints
    // are added; position 3 is then overwritten, while 1 and 2 stay empty.
    while (robots.size() <= static_cast<std::size_t>(index)) {
        robots.push_back(EmptyBlueprint());
    }
    robots[static_cast<std::size_t>(index)] = ToBlueprint();
}

Users::User::RobotBlueprint RobotModel::ToBlueprint() const {
    const SavedSlot head = SlotForSaving(PartType::Head);
    const SavedSlot body = SlotForSaving(PartType::Body);
    const SavedSlot legs = SlotForSaving(PartType::Legs);
    // Filled by position, so the order must follow the fields of RobotBlueprint: three
    // identifiers, then three colours, each as head, body, legs.
    return {head.Id, body.Id, legs.Id, head.Color, body.Color, legs.Color};
}

void RobotModel::LoadSavedRobot(int index) {
    // Runs before the index check, so a bad index still empties the model, and identifiers kept
    // from an earlier robot cannot leak into this one.
    RemoveAllParts();
    const auto& robots = Users::UserData::CurrentUser().BuiltRobots;
    if (index < 0 || static_cast<std::size_t>(index) >= robots.size()) {
        return;
    }
    // A copy: loading may save nothing, but the blueprint list is the profile's own.
    const Users::User::RobotBlueprint blueprint = robots[static_cast<std::size_t>(index)];
    LoadSavedPart(PartType::Head, blueprint.Head, blueprint.HeadColor);
    LoadSavedPart(PartType::Body, blueprint.Body, blueprint.BodyColor);
    LoadSavedPart(PartType::Legs, blueprint.Legs, blueprint.LegsColor);
}

// The bones of head and legs sit close to the body's, so their screen points are pushed four
// times as far out from the body's before the nearest is chosen: a point on the head itself is
// then nearer the head's reference than the body's. Depth counts too, and ties go to the head,
// then the body.
RobotPart* RobotModel::GetClosestPart(const glm::vec3& position) {
    // Looked up again whenever the handle is empty, so a camera that appears later, or replaces a
    // destroyed one, is picked up.
    if (!camera) {
        if (engine::render::Camera* main = engine::render::Camera::Main()) {
            camera = engine::Ref<engine::render::Camera>(*main);
        }
    }
    const engine::render::Camera* view = camera.Get();
    const engine::Transform* top = TopBone.Get();
    const engine::Transform* mid = MidBone.Get();
    const engine::Transform* bottom = BottomBone.Get();
    if (view == nullptr || top == nullptr || mid == nullptr || bottom == nullptr) {
        return nullptr;
    }
    const glm::vec3 point = view->WorldToScreenPoint(position);
    const glm::vec3 middle = view->WorldToScreenPoint(mid->Position());
    // With the body at screen height 100 and the head bone at 120, the head's reference lands at
    // 100 + 4 * 20 = 180. The border between them is then at 140, so at equal depth a point at 150
    // picks the head and one at 125 the body.
    const glm::vec3 head = middle + 4.0F * (view->WorldToScreenPoint(top->Position()) - middle);
    const glm::vec3 legs = middle + 4.0F * (view->WorldToScreenPoint(bottom->Position()) - middle);
    // Squared distances order the same way as true ones, so no root is needed.
    const auto squared = [](const glm::vec3& a, const glm::vec3& b) {
        const glm::vec3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    const float toHead = squared(point, head);
    const float toBody = squared(point, middle);
    const float toLegs = squared(point, legs);
    // The slot is chosen from the bones alone; if it holds no part the result is null, not the
    // next nearest part.
    if (toHead <= toBody && toHead <= toLegs) {
        return GetPart(PartType::Head);
    }
    return GetPart(toBody <= toLegs ? PartType::Body : PartType::Legs);
}

void RobotModel::ActivateSounds() {
    for (RobotPart* part : GetGameObject().GetComponentsInChildren<RobotPart>()) {
        part->ActivateSounds();
    }
}

void RobotModel::DeactivateSounds() {
    for (RobotPart* part : GetGameObject().GetComponentsInChildren<RobotPart>()) {
        part->DeactivateSounds();
    }
}

const engine::Bounds& RobotModel::Bounds() {
    // Parts added or removed after the first call do not change the result, so ask once the robot
    // is assembled.
    if (!generatedBounds) {
        cachedBounds = GenerateLocalBounds(GetTransform());
        generatedBounds = true;
    }
    return cachedBounds;
}

IRobotAnimation* RobotModel::RobotAnimation() {
    // Switched-off objects are searched too, so a model hidden with its box can still be given a
    // mood.
    return GetGameObject().GetComponentInChildren<IRobotAnimation>(engine::IncludeInactive::Yes);
}

}  // namespace Pim
