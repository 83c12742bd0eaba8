#pragma once
// RobotPart: one of the three parts a robot is built from (legs, a body and a head), on the root
// of the part's template.
//
// A part's identifier is the name of its template in the asset catalogue, and also the name of
// every live copy (LoadRobotPart gives the copy that name); profiles store identifiers, and they
// are compared exactly. The empty string stands for no part.
//
// Paint: `Color` is written into the "_Tint" colour of the part's own copy of its renderer's
// material when the component is enabled and in every frame in which it differs from the colour
// last written, so other copies of the same template and the material asset are never touched.
// A part without a renderer or material stays untinted, silently.
//
// Sounds: `SoundContainer` holds the part's sound sources; it is switched off when the component
// is enabled, and on only by whoever puts the part into use (a robot model, the workshop).

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/render/Renderer.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotAnimationLayer.h"

namespace Pim {

class RobotPart : public Utils::CustomComponent {
public:
    // Registered as "Pim.RobotPart.PartType". Each value selects one slot of a robot model.
    enum class PartType : std::int32_t {
        Legs = 0,
        Body = 1,
        Head = 2,
    };

    // The material colour property that receives the paint.
    static constexpr std::string_view TintColorName = "_Tint";

    // The template shown on the shelf instead of the part while it is locked, by catalogue name;
    // empty for none.
    std::string GhostVersion;
    // The part counts as unlocked for every profile.
    bool AlwaysUnlocked = false;
    PartType Type = PartType::Legs;
    // The mood the part gives the robot's animation when fitted; None gives none.
    RobotLayer RobotMood = RobotLayer::None;
    // The paint wanted.
    engine::Color Color = engine::Color::White();
    // The renderer whose material is tinted; when empty, the first renderer on the part or below.
    engine::Ref<engine::render::Renderer> RendererToColor;
    // Holder of the part's sound sources; may be empty.
    engine::Ref<engine::GameObject> SoundContainer;

    // Loads a live part: a copy of the template `identifier`, named so, as a root of the active
    // scene, owned by the caller. Empty or blank: none, silently. No such template: none and an
    // error "Couldn't find robot part <identifier>, ...". A copy without a RobotPart on its root:
    // an error "<identifier> does not have a RobotPart component!", the copy destroyed, none.
    static RobotPart* LoadRobotPart(std::string_view identifier);

    // The name of the part's object: its identifier.
    const std::string& PartId() const;
    // AlwaysUnlocked, or the current profile's UnlockedRobotParts holds PartId exactly.
    bool IsUnlocked() const;

    // Writes Color into "_Tint" of the cached material (fetched first when none is cached).
    void UpdateColor();
    // Forgets the cached material, so the next update fetches the renderer's material again
    // (after something else swapped the renderer's materials).
    void ReinitializeMaterial();
    // Switch SoundContainer on or off; nothing without one.
    void ActivateSounds();
    void DeactivateSounds();

    // Local bounds of the part's meshes, computed on first use and kept.
    const engine::Bounds& Bounds();
    // The local bounds computed afresh (LocalBounds.h).
    engine::Bounds GenerateBounds() const;

    // Detaches the part (keeping its world pose), animates its scale to the bone's world scale
    // and its world position and rotation to `bone` with `animation`, then parents it to the
    // bone keeping its world pose (so it stands at unit scale within the model) and calls
    // `completion`. Ends silently, without the completion, when this
    // component is disabled first.
    void FitInModel(engine::Transform& bone, const CurveAndDuration& animation,
                    Utils::CompletionFunction completion = {});

    PIM_REFLECTABLE(RobotPart);

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine FitRoutine(engine::Ref<engine::Transform> bone, CurveAndDuration animation,
                               Utils::CompletionFunction completion);

    bool generatedBounds = false;
    engine::Bounds cachedBounds;
    engine::Color appliedColor = engine::Color::White();
    // The renderer whose own material copy is being tinted; empty while none is cached.
    engine::Ref<engine::render::Renderer> material;
    bool materialCached = false;
};

}  // namespace Pim
