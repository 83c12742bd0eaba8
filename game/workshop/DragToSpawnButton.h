#pragma once

// DragToSpawnButton: on an item of a scrolling list, a press-and-hold or a sideways swipe pulls a
// new object out of the list (through SpawnObject, which the list's owner sets), while a swipe
// along the list scrolls it. The list's scroll view is the nearest one among the item's
// ancestors, found when the button starts.
//
// Pointer down starts two routines: the swipe sampling (with SpawnOnSwipe) and the hold timer
// (with SpawnOnHold). Pointer up stops both, unless the pointer event is a drag (the scroll view
// has the gesture then, and the routines decide it).
//
// Sampling: each frame the pointer position (PlayerInput::GetInputPixel) is appended; once more
// than two samples exist and more than PointerSampleDuration seconds of game time have passed,
// the samples are judged (not while the mode is Spawn):
//   1. last sample not in an allowed direction from the first (SpawnRight and friends): Scroll;
//   2. with SpawnOnHold, the pointer never moved more than HoldMaxMovement pixels: Scroll (the
//      hold timer has the gesture);
//   3. the least-squares line through the samples (SwipeDecision.h) at less than SpawnConeAngle
//      degrees from the horizontal (from the vertical with HorizontalScroll): spawn; otherwise
//      Scroll.
// A frame without a pointer adds no sample; when the pointer is gone before the decision the
// sampling ends undecided, since a lifted finger spawns nothing.
//
// Hold timer: once more than HoldDuration seconds have passed, spawn if the mode is None or
// Scroll, then end; before that, with HoldMaxMovement >= 0, a pointer more than HoldMaxMovement
// pixels from where it went down ends the timer without spawning.
//
// Spawning calls SpawnObject; when it returns true the scroll view's normalised position is
// saved and the mode becomes Spawn, otherwise Scroll. While the mode is Spawn the scroll view
// (when enabled) is held at the saved position each frame, so the list does not move under the
// new object; with no mouse button and no touch down the mode returns to None.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/CustomComponent.h"
#include "game/workshop/SwipeDecision.h"

namespace engine::ui {
class ScrollView;
}

namespace Pim {

class DragToSpawnButton : public Utils::CustomComponent,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
public:
    enum class DragMode { None = 0, Scroll = 1, Spawn = 2 };

    // Designer-set.
    bool DebugOutput = false;
    // The list scrolls sideways, so spawning swipes are vertical.
    bool HorizontalScroll = false;
    bool SpawnUp = false;
    bool SpawnDown = false;
    bool SpawnRight = true;
    bool SpawnLeft = false;
    bool SpawnOnHold = true;
    // Seconds of game time to hold.
    float HoldDuration = 1.0F;
    // Pixels the pointer may move and still hold; a negative value switches the test off.
    float HoldMaxMovement = 0.1F;
    bool SpawnOnSwipe = true;
    // Seconds of pointer samples judged for a swipe.
    float PointerSampleDuration = 0.25F;
    // Degrees from the list's cross direction that still count as a spawning swipe.
    float SpawnConeAngle = 30.0F;

    // Set by the list's owner: makes the new object and says whether it did. Empty: nothing
    // spawns (the gesture scrolls).
    std::function<bool()> SpawnObject;

    DragMode Mode() const { return mode; }
    // The scroll view found when the button started (empty before, or without one).
    engine::ui::ScrollView* ScrollView() const;

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

    PIM_REFLECTABLE(DragToSpawnButton);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine SamplePointer();
    engine::Routine HoldTimer();
    void Decide();
    // Calls SpawnObject: Spawn (position saved) when it made something, Scroll otherwise.
    void Spawn();
    void StopGesture();
    void Debug(const std::string& message) const;
    SpawnDirections Directions() const;

    engine::Ref<engine::ui::ScrollView> scrollView;
    glm::vec2 savedScrollPosition{0.0F};
    DragMode mode = DragMode::None;
    std::vector<glm::vec2> samples;
    engine::RoutineHandle sampling;
    engine::RoutineHandle holding;
};

}  // namespace Pim
