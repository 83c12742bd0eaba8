/*
 * Turns one touch on a swatch into either a scroll of the wheel or a new blob of paint.
 * UpdateSwatch starts and ends the touch; while it lasts, SamplePointer judges swipes and
 * HoldTimer judges holds, side by side. Both report through the shared mode and spawn through
 * SpawnAndPin. The mode outlives the touch: it returns to None when input stops or the swatch is
 * disabled, so the scroll view stays pinned while the finger carries the paint away.
 */
#include "game/paint/PaintSwatch.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "game/input/PlayerInput.h"
#include "game/paint/IPaintBench.h"
#include "game/paint/SpawnedPaint.h"
#include "game/workshop/Draggable.h"
#include "game/workshop/SwipeDecision.h"

namespace Pim {
engine::Color PaintSwatch::Color() const {
    return PaintColorOf(GetGameObject());
}

void PaintSwatch::SetColor(const engine::Color& color) {
    SetPaintColor(GetGameObject(), color);
}

void PaintSwatch::UpdateSwatch(bool inputActive, engine::GameObject* hit) {
    auto* renderer = GetComponent<engine::render::Renderer>();
    // Stays false for a disabled swatch, so a touch in progress ends below in the same frame that
    // the swatch is disabled.
    bool takesInput = false;
    if (Disabled) {
        if (renderer != nullptr) {
            renderer->SetEnabled(false);
        }
        hittable = false;
        mode = DragMode::None;
    } else {
        if (renderer != nullptr) {
            renderer->SetEnabled(true);
        }
        hittable = true;
        if (inputActive) {
            engine::ui::ScrollView* view = ScrollRect.Get();
            if (mode == DragMode::Spawn && view != nullptr && view->IsActiveAndEnabled()) {
                view->SetNormalizedPosition(savedScrollPosition);
            }
            takesInput = true;
        } else {
            mode = DragMode::None;
        }
    }
    const bool hitsThis = hit != nullptr && hit == &GetGameObject();
    // ongoingInput makes a touch begin once instead of on each frame the finger rests here. A ray
    // that hits nothing leaves the touch running, while one that hits another object ends it.
    // OnPointerUp then runs on each such frame, so it must do no harm when no touch is going on.
    if (SpawnedPaint::Current() == nullptr && !ongoingInput && takesInput && hitsThis) {
        ongoingInput = true;
        OnPointerDown();
    } else if ((!takesInput && ongoingInput) || (hit != nullptr && !hitsThis)) {
        OnPointerUp();
    }
}

void PaintSwatch::OnPointerDown() {
    // Routines left from an earlier touch must stop first: two samplers running together would
    // both write to samples.
    StopRoutine(sampling);
    StopRoutine(holding);
    if (SpawnOnSwipe) {
        sampling = StartRoutine(SamplePointer());
    }
    if (SpawnOnHold) {
        holding = StartRoutine(HoldTimer());
    }
}

void PaintSwatch::OnPointerUp() {
    StopRoutine(sampling);
    StopRoutine(holding);
    sampling = {};
    holding = {};
    ongoingInput = false;
}

engine::Routine PaintSwatch::SamplePointer() {
    samples.clear();
    const double start = GestureSeconds();
    while (true) {
        const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
        if (IsRealPointer(pointer)) {
            samples.push_back(pointer);
        }
        // Both limits must be passed, so at a low frame rate sampling goes on beyond
        // PointerSampleDuration until three real positions exist.
        if (samples.size() > 2 && GestureSeconds() - start > PointerSampleDuration) {
            // A still pointer has no useful direction, so this test comes before the angle. Scroll
            // does not cancel HoldTimer: with the default values sampling ends after 0.25 seconds
            // and the hold can still spawn paint after 1 second.
            if (SpawnOnHold && LargestMovement(samples) <= HoldMaxMovement) {
                mode = DragMode::Scroll;
                co_return;
            }
            const std::optional<float> angle = AngleToDirection(samples, SpawnVector);
            // With the default vector (45 degrees) and cone (30), a swipe of (50, 30) pixels
            // points at about 31 degrees, 14 off, and spawns; (50, 10) points at about 11, 34 off,
            // and scrolls. A swipe without an angle scrolls too.
            if (angle && *angle < SpawnConeAngle) {
                SpawnAndPin();
            } else {
                mode = DragMode::Scroll;
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine PaintSwatch::HoldTimer() {
    const double start = GestureSeconds();
    const glm::vec2 from = Inputs::PlayerInput::GetInputPixel();
    while (true) {
        if (GestureSeconds() - start > HoldDuration) {
            // Spawn here means that the swipe has already made paint, so the timer must not make a
            // second blob.
            if (mode == DragMode::None || mode == DragMode::Scroll) {
                SpawnAndPin();
            }
            co_return;
        }
        // Written as a negated <= so that a distance that is not a number also ends the timer.
        if (HoldMaxMovement >= 0.0F &&
            !(glm::distance(from, Inputs::PlayerInput::GetInputPixel()) <= HoldMaxMovement)) {
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void PaintSwatch::SpawnAndPin() {
    if (!SpawnPaint()) {
        return;
    }
    if (engine::ui::ScrollView* view = ScrollRect.Get()) {
        // Saved before the mode becomes Spawn, because UpdateSwatch writes this position back to
        // the view whenever it sees that mode.
        savedScrollPosition = view->NormalizedPosition();
    }
    mode = DragMode::Spawn;
}

bool PaintSwatch::SpawnPaint() {
    if (Draggable::CurrentlyDragging) {
        return false;
    }
    engine::Component* benchComponent = FindPaintBench(GetGameObject());
    if (benchComponent == nullptr) {
        Warning("No paint bench above the swatch");
        return false;
    }
    if (SpawnObject.empty()) {
        Warning("No SpawnObject to make paint from");
        return false;
    }
    // The bench is the parent because SpawnedPaint looks for it among its own ancestors.
    engine::GameObject* copy = engine::InstantiateTemplate(SpawnObject, GetTransform().Position(),
                                                           glm::quat(1.0F, 0.0F, 0.0F, 0.0F),
                                                           benchComponent->GetTransform());
    if (copy == nullptr) {
        return false;
    }
    auto* paint = copy->GetComponent<SpawnedPaint>();
    if (paint == nullptr) {
        Warning("Template '" + SpawnObject + "' gives no SpawnedPaint");
        engine::Destroy(*copy);
        return false;
    }
    // From here until the blob is destroyed, UpdateSwatch begins no new touch on a swatch.
    SpawnedPaint::SetCurrent(paint);
    paint->SetColor(Color());
    return true;
}

void PaintSwatch::Reflect(engine::TypeBuilder<PaintSwatch>& type) {
    type.Name("Pim.PaintSwatch")
        .Base<Utils::CustomComponent>()
        .Field("SpawnObject", &PaintSwatch::SpawnObject)
        .Field("SpawnOnHold", &PaintSwatch::SpawnOnHold)
        .Field("HoldDuration", &PaintSwatch::HoldDuration)
        .Tooltip("seconds")
        .Field("HoldMaxMovement", &PaintSwatch::HoldMaxMovement)
        .Tooltip("pixels; negative switches the test off")
        .Field("SpawnVector", &PaintSwatch::SpawnVector)
        .Field("SpawnOnSwipe", &PaintSwatch::SpawnOnSwipe)
        .Field("PointerSampleDuration", &PaintSwatch::PointerSampleDuration)
        .Tooltip("seconds")
        .Field("SpawnConeAngle", &PaintSwatch::SpawnConeAngle)
        .Tooltip("degrees")
        .Field("ScrollRect", &PaintSwatch::ScrollRect);
}

}  // namespace Pim
