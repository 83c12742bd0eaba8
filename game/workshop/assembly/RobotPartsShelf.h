#pragma once
// RobotPartsShelf: one compartment of the workshop's parts list. It shows one part, scaled down to
// fit the compartment and standing on its floor; a part the child has not unlocked shows as its
// ghost, or not at all. Touching an unlocked part (through the drag-to-spawn button below the
// shelf) starts dragging it; when the finger lifts, the build manager either fits the part onto
// the robot, and the shelf shows a fresh copy, or sends it back into the compartment.
//
// The compartment is SpawnTarget: a box whose world-space axis lengths are its width, height and
// depth. FitInBox shrinks a part uniformly so its largest side fits the compartment's smallest
// side (never enlarging it), centres it across the compartment and stands it on the floor.
//
// While a part is dragged the paint wheel, the robot rotator of the current box and the list's
// scroll view are switched off, so one finger does one thing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
namespace particles {
class ParticleSystem;
}
}  // namespace engine

namespace Pim {

class ColorWheel;
class RobotBuildManager;
class RobotPart;
class RobotPartsMenu;

class RobotPartsShelf : public Utils::CustomComponent {
public:
    // Designer-set.
    engine::Ref<engine::Transform> SpawnTarget;
    engine::Ref<engine::particles::ParticleSystem> HighlightParticleEffect;
    std::vector<engine::Ref<engine::GameObject>> VisibleObjects;
    Audio::SoundClip StartDragSound;
    Audio::SoundClip LoopDragSound;
    Audio::SoundClip EndDragSound;

    // A part whose local z is below this when it is let go is pushed out to it, in front of the
    // shelf's back wall.
    static constexpr float MIN_DROP_Z = 1.4F;

    // A copy of `partTemplate` into the compartment, remembered as the shelf's part; with an
    // empty name, of the part remembered.
    void SpawnPart(const std::string& partTemplate);
    void SpawnPart() { SpawnPart(std::string()); }
    // The drag-to-spawn button's callback: starts dragging the shelf's part, and says whether it
    // did.
    bool StartDragging();
    // Animates `target` into the compartment (`bounds` in its own space); ignored, completion
    // and all, while another fit runs.
    void FitInBox(engine::Transform& target, const engine::Bounds& bounds,
                  const CurveAndDuration& animation, std::function<void()> completion = {});
    void Highlight();
    void ClearHighlight();
    // Switches VisibleObjects, and the highlight effect with them.
    void SetVisible(bool visible);

    const std::string& PartTemplate() const { return partTemplate; }
    // The first RobotPart below the shelf (the unlocked part shown), or null.
    RobotPart* Part() const;
    // What the compartment shows: the part, its ghost, or null.
    engine::GameObject* Shown() const;
    bool Highlighted() const { return highlightOn; }
    bool Fitting() const { return fitting; }

    PIM_REFLECTABLE(RobotPartsShelf);

private:
    RobotPartsMenu* Menu();
    RobotBuildManager* Manager();
    ColorWheel* Wheel();
    void SetDragInputs(bool enabled);
    void EndDrag(RobotPart& part);
    engine::Routine FitRoutine(engine::Ref<engine::Transform> target, engine::Bounds bounds,
                               CurveAndDuration animation, std::function<void()> completion);

    engine::Ref<RobotPartsMenu> menu;
    engine::Ref<RobotBuildManager> manager;
    engine::Ref<ColorWheel> wheel;
    std::string partTemplate;
    engine::Ref<engine::GameObject> shown;
    bool highlightOn = false;
    bool fitting = false;
};

}  // namespace Pim
