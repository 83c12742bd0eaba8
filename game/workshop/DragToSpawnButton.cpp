/*
 * Tells a spawning press from a scrolling one with two per-frame routines that share one mode. The
 * swipe routine gathers samples and hands them to Decide, while the hold routine watches time and
 * movement; both spawn through Spawn, the one place that sets the Spawn mode. Update returns the
 * mode to None once nothing is pressed and pins the list after a spawn.
 */
#include "game/workshop/DragToSpawnButton.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/LogValue.h"
#include "game/input/PlayerInput.h"

namespace Pim {
namespace {

std::string Number(double value) {
    return Utils::FormatNumber(value);
}

std::string Point(const glm::vec2& point) {
    return "(" + Number(point.x) + ", " + Number(point.y) + ")";
}

// Without a current input this reports nothing pressed, so Update drops the mode to None.
bool AnyPointerDown() {
    if (!engine::input::Input::HasCurrent()) {
        return false;
    }
    const engine::input::Input& input = engine::input::Input::Current();
    return input.TouchCount() > 0 || input.GetMouseButton(engine::input::MouseButton::Left);
}

}  // namespace

engine::ui::ScrollView* DragToSpawnButton::ScrollView() const {
    return scrollView.Get();
}

// The search begins at the parent, so a scroll view on the button's own object is not considered.
// Without one the button can still spawn, but no list is held in place.
void DragToSpawnButton::Start() {
    for (engine::Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (auto* found = at->GetGameObject().GetComponent<engine::ui::ScrollView>()) {
            scrollView = *found;
            break;
        }
    }
}

void DragToSpawnButton::Update() {
    // Tested before the hold below, so the list is released in the same frame that the last
    // pointer lifts.
    if (!AnyPointerDown()) {
        mode = DragMode::None;
    }
    engine::ui::ScrollView* view = scrollView.Get();
    if (mode == DragMode::Spawn && view != nullptr && view->IsActiveAndEnabled()) {
        view->SetNormalizedPosition(savedScrollPosition);
    }
}

void DragToSpawnButton::OnPointerDown(const engine::ui::PointerEventData& /*event*/) {
    Debug("Pointer Down");
    // Ends routines left from an earlier press, so two of one kind never run together. The mode is
    // kept: a second finger put down after a spawn leaves it at Spawn.
    StopGesture();
    if (SpawnOnSwipe) {
        sampling = StartRoutine(SamplePointer());
    }
    if (SpawnOnHold) {
        holding = StartRoutine(HoldTimer());
    }
}

void DragToSpawnButton::OnPointerUp(const engine::ui::PointerEventData& event) {
    if (event.IsDrag) {
        return;
    }
    Debug("Pointer Up");
    StopGesture();
}

void DragToSpawnButton::StopGesture() {
    StopRoutine(sampling);
    StopRoutine(holding);
    sampling = {};
    holding = {};
}

// Both conditions must hold before judging. With 0.25 s to sample and a frame every 0.3 s, the
// second sample is late enough but one too few, so the third, at 0.6 s, decides.
engine::Routine DragToSpawnButton::SamplePointer() {
    Debug("Starting points sampling");
    samples.clear();
    const double start = GestureSeconds();
    while (true) {
        const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
        if (!IsRealPointer(pointer)) {
            co_return;
        }
        samples.push_back(pointer);
        if (samples.size() > 2 && GestureSeconds() - start > PointerSampleDuration) {
            Debug("Stopping points sampling");
            Decide();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Needs a non-empty sample list, which SamplePointer ensures by calling it with at least three. If
// the hold timer has already spawned, the early return prevents a second object and keeps the list
// pinned.
void DragToSpawnButton::Decide() {
    if (mode == DragMode::Spawn) {
        return;
    }
    if (!IsAllowedDirection(samples, Directions())) {
        Debug("Aborting angle check, !allowed, first: " + Point(samples.front()) + ", " +
              Point(samples.back()));
        mode = DragMode::Scroll;
        return;
    }
    const float movement = LargestMovement(samples);
    // Scroll is not final here. With the default times a still finger gets Scroll after about 0.25
    // s, and HoldTimer, which accepts that mode, still spawns after 1 s.
    if (SpawnOnHold && movement <= HoldMaxMovement) {
        Debug("Aborting angle check, drag distance < MaxMovement: " + Number(movement) + " < " +
              Number(HoldMaxMovement));
        mode = DragMode::Scroll;
        return;
    }
    const double angle = SwipeAngleDegrees(samples, HorizontalScroll);
    // The limit itself is excluded: with a cone of 30, an angle of 29.9 spawns and 30 scrolls.
    if (angle < SpawnConeAngle) {
        Debug("Angle " + Number(angle) + ", does spawn");
        Spawn();
    } else {
        Debug("Angle " + Number(angle) + ", don't spawn");
        mode = DragMode::Scroll;
    }
}

engine::Routine DragToSpawnButton::HoldTimer() {
    const double start = GestureSeconds();
    const glm::vec2 from = Inputs::PlayerInput::GetInputPixel();
    while (true) {
        if (GestureSeconds() - start > HoldDuration) {
            // Spawn here means the swipe already made an object during this press, so the hold
            // must not make another.
            if (mode == DragMode::None || mode == DragMode::Scroll) {
                Debug("Spawning due to press + hold");
                Spawn();
            }
            co_return;
        }
        // The distance test below is a negated <= because a missing position can make the distance
        // NaN. NaN fails every comparison, so a plain > would let the timer run on.
        const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
        // A lifted pointer (no position) is no hold either.
        if (HoldMaxMovement >= 0.0F && !(glm::distance(from, pointer) <= HoldMaxMovement)) {
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// An empty SpawnObject is tested first, since calling an empty std::function throws. The scroll
// position is read after the call, so any scrolling done by the callback is part of what Update
// then holds.
void DragToSpawnButton::Spawn() {
    if (SpawnObject && SpawnObject()) {
        if (engine::ui::ScrollView* view = scrollView.Get()) {
            savedScrollPosition = view->NormalizedPosition();
        }
        mode = DragMode::Spawn;
    } else {
        mode = DragMode::Scroll;
    }
}

// The four flags are passed by position, right before left; swapping two would still compile.
SpawnDirections DragToSpawnButton::Directions() const {
    return SpawnDirections{SpawnUp, SpawnDown, SpawnRight, SpawnLeft};
}

// Callers build the message even when it is not written. The cast keeps builds without
// PIM_DEVELOPMENT free of an unused-parameter warning.
void DragToSpawnButton::Debug(const std::string& message) const {
#if PIM_DEVELOPMENT
    if (DebugOutput) {
        WriteDebug(message, {});
    }
#else
    static_cast<void>(message);
#endif
}

// SpawnObject has no entry here, so it has to be set from code.
void DragToSpawnButton::Reflect(engine::TypeBuilder<DragToSpawnButton>& type) {
    type.Name("Pim.DragToSpawnButton")
        .Base<Utils::CustomComponent>()
        .Field("DebugOutput", &DragToSpawnButton::DebugOutput)
        .Field("HorizontalScroll", &DragToSpawnButton::HorizontalScroll)
        .Field("SpawnUp", &DragToSpawnButton::SpawnUp)
        .Field("SpawnDown", &DragToSpawnButton::SpawnDown)
        .Field("SpawnRight", &DragToSpawnButton::SpawnRight)
        .Field("SpawnLeft", &DragToSpawnButton::SpawnLeft)
        .Field("SpawnOnHold", &DragToSpawnButton::SpawnOnHold)
        .Field("HoldDuration", &DragToSpawnButton::HoldDuration)
        .Tooltip("seconds")
        .Field("HoldMaxMovement", &DragToSpawnButton::HoldMaxMovement)
        .Tooltip("pixels; negative switches the test off")
        .Field("SpawnOnSwipe", &DragToSpawnButton::SpawnOnSwipe)
        .Field("PointerSampleDuration", &DragToSpawnButton::PointerSampleDuration)
        .Tooltip("seconds")
        .Field("SpawnConeAngle", &DragToSpawnButton::SpawnConeAngle)
        .Tooltip("degrees");
}

}  // namespace Pim
