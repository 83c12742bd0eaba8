#pragma once
// RobotModel: an assembled robot. A rig with three bones holds at most one RobotPart each: the
// head on TopBone, the body on MidBone, the legs on BottomBone.
//
// It fills its slots from identifiers and colours, from a blueprint of the current profile, or by
// animating a dropped part into place; it writes itself back into a blueprint; and it tells
// which part lies nearest to a point as the main camera sees it.
//
// Identifiers that no longer load (content changed between versions): the loader reports them
// and the slot stays empty, but the model remembers the identifier and its colour for that slot
// until a part is put there, so saving the model writes them back unchanged and a child's saved
// robot never loses a part it will have again once the content has it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/render/Camera.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotAnimationLayer.h"
#include "game/robot/RobotPart.h"
#include "game/users/User.h"

namespace Pim {

class RobotModel : public Utils::CustomComponent {
public:
    using PartType = RobotPart::PartType;

    engine::Ref<engine::Transform> TopBone;
    engine::Ref<engine::Transform> MidBone;
    engine::Ref<engine::Transform> BottomBone;

    // Body: MidBone; Legs: BottomBone; anything else: TopBone. Null when the bone is not set.
    engine::Transform* GetBone(PartType type) const;
    // The first RobotPart of that type, in scene order, among the objects of the slot's bone and
    // below it that are switched on within the model (a model hidden with its box keeps its
    // parts); parts already being destroyed do not count.
    RobotPart* GetPart(PartType type) const;
    // Head, body and legs present.
    bool IsComplete() const;

    // Puts `part` into its slot at once: the slot's part goes, the new one becomes a child of the
    // bone at its origin with identity rotation and unit scale, and its mood (unless None) goes
    // to the robot animation. Returns `part`; null changes nothing.
    RobotPart* SetPart(RobotPart* part);
    // LoadRobotPart, paint it `color`, SetPart. An identifier that loads nothing leaves the slot.
    RobotPart* LoadPart(std::string_view partId, const engine::Color& color);
    // Animates a dropped part into its slot: the old part goes at once, the new one flies to the
    // bone (world position and rotation) and to unit scale within the model with `animation`,
    // then becomes the bone's child keeping its world pose. With a particle-effect template: for
    // a body one copy at the top and one at the bottom bone, for other parts one at the target
    // bone. Then `completion`. Null does nothing and calls nothing.
    void AnimateSetPart(RobotPart* part, const CurveAndDuration& animation,
                        std::string_view particleEffect = {},
                        Utils::CompletionFunction completion = {});
    // Switches the slot's part's sounds off and destroys it (and forgets an identifier kept for
    // the slot).
    void RemovePart(PartType type);
    // RemovePart of Head, Body, Legs in this order; `unload` has no effect.
    void RemoveAllParts(bool unload = false);

    // Writes the model into the current profile's BuiltRobots at `index`, appending empty
    // blueprints (empty identifiers, colours all zero) up to it. An empty slot writes "" and
    // opaque white, or the identifier and colour kept for it. Does not save the profile.
    void SaveRobot(int index);
    // Rebuilds the model from the current profile's BuiltRobots at `index`; an index outside the
    // list leaves the model empty.
    void LoadSavedRobot(int index);

    // The slot's part and colour as saved: the live part's, else the identifier kept for the slot
    // (empty identifier and opaque white when neither).
    struct SavedSlot {
        std::string Id;
        engine::Color Color = engine::Color::White();
    };
    SavedSlot SlotForSaving(PartType type) const;
    // The three slots as SaveRobot writes them.
    Users::User::RobotBlueprint ToBlueprint() const;
    // Loads `partId` into the slot of `type` the way a saved robot is rebuilt: when it names a
    // part that no longer loads, the identifier and colour are kept for the slot.
    RobotPart* LoadSavedPart(PartType type, std::string_view partId, const engine::Color& color);

    // The part nearest to `position` (world) as the main camera sees it; see the source for the
    // measure. Null when that slot is empty or there is no camera or rig.
    RobotPart* GetClosestPart(const glm::vec3& position);

    // On every RobotPart among the model's active objects.
    void ActivateSounds();
    void DeactivateSounds();

    // Local bounds of every mesh under the model, computed on first use and kept.
    const engine::Bounds& Bounds();
    // The model's robot animation (on its object or below), or null.
    IRobotAnimation* RobotAnimation();

    PIM_REFLECTABLE(RobotModel);

private:
    static std::size_t Slot(PartType type);
    void ApplyMood(const RobotPart& part);

    bool generatedBounds = false;
    engine::Bounds cachedBounds;
    engine::Ref<engine::render::Camera> camera;
    // Identifiers of a saved robot that loaded nothing, by slot (Legs, Body, Head).
    std::array<std::optional<SavedSlot>, 3> keptIds;
};

}  // namespace Pim
