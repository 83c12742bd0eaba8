#pragma once

// PaintSwatch: one of the paint wheel's physical swatches. The wheel drives it each frame
// (UpdateSwatch) with whether a finger is down and what the finger's ray hits.
//
// UpdateSwatch(inputActive, hit):
//   1. Disabled (out of view): its renderer is hidden, it cannot be hit, its drag mode is None
//      and it takes no input;
//   2. otherwise its renderer shows; with input active it takes input (and while its mode is
//      Spawn the wheel's scroll view is held at the position saved at the spawn), without it
//      the mode returns to None;
//   3. with no paint out, no touch of its own going on, taking input and hit itself, its touch
//      begins (OnPointerDown);
//   4. otherwise, not taking input during its touch, or hit by something else, its touch ends
//      (OnPointerUp).
//
// A touch runs the swipe sampling (with SpawnOnSwipe) and the hold timer (with SpawnOnHold).
// Sampling: once more than two pointer samples exist and more than PointerSampleDuration
// seconds have passed, a pointer that never moved more than HoldMaxMovement pixels is a hold
// (mode Scroll; with SpawnOnHold); a swipe from the first to the last sample within
// SpawnConeAngle degrees of SpawnVector spawns paint; any other swipe turns the wheel (Scroll).
// Hold timer: after HoldDuration seconds, with the mode None or Scroll, paint spawns; moving more
// than HoldMaxMovement pixels before that (when it is not negative) ends the timer.
//
// Spawning: with a drag in progress (Draggable::CurrentlyDragging) nothing happens. Otherwise a
// copy of the SpawnObject template goes under the paint bench (IPaintBench, among the swatch's
// ancestors) at the swatch's position, in its colour, and becomes the paint that is out; the
// wheel's scroll position is saved and the mode becomes Spawn. With no template, no copy or no
// bench nothing spawns and the mode stays as it was.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
namespace ui {
class ScrollView;
}
}  // namespace engine

namespace Pim {

class PaintSwatch : public Utils::CustomComponent {
public:
    enum class DragMode { None = 0, Scroll = 1, Spawn = 2 };

    // Set by the wheel each frame for swatches out of view.
    bool Disabled = false;
    // Designer-set.
    // Template of the paint blob (it carries a SpawnedPaint).
    std::string SpawnObject;
    bool SpawnOnHold = true;
    // Seconds to hold.
    float HoldDuration = 1.0F;
    // Pixels the pointer may move and still hold; negative switches the test off.
    float HoldMaxMovement = 0.1F;
    // The swipe that spawns paint (screen pixels, y up): up and to the right.
    glm::vec2 SpawnVector{1.4142135F, 1.4142135F};
    bool SpawnOnSwipe = true;
    float PointerSampleDuration = 0.25F;
    // Degrees either side of SpawnVector.
    float SpawnConeAngle = 30.0F;
    // The wheel's scroll view, held still while paint is out.
    engine::Ref<engine::ui::ScrollView> ScrollRect;

    // "_Color" of the swatch renderer's own material.
    engine::Color Color() const;
    void SetColor(const engine::Color& color);

    DragMode Mode() const { return mode; }
    // Whether the finger's ray may hit it this frame.
    bool Hittable() const { return hittable; }

    void UpdateSwatch(bool inputActive, engine::GameObject* hit);
    void OnPointerDown();
    void OnPointerUp();

    PIM_REFLECTABLE(PaintSwatch);

private:
    engine::Routine SamplePointer();
    engine::Routine HoldTimer();
    // Whether paint came out.
    bool SpawnPaint();
    void SpawnAndPin();

    DragMode mode = DragMode::None;
    bool hittable = true;
    bool ongoingInput = false;
    glm::vec2 savedScrollPosition{0.0F};
    std::vector<glm::vec2> samples;
    engine::RoutineHandle sampling;
    engine::RoutineHandle holding;
};

}  // namespace Pim
