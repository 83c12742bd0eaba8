/*
 * Turns a pointer position into a value and the value into anchors. Presses and drags share
 * SetFromPointer, which passes a fraction through SetNormalizedValue to SetValue, where repeats
 * are dropped. The stored number is kept as given; Value() limits it on reading, and the visuals
 * use that limited value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Value written as a property goes through SetValueWithoutNotify, so it raises no OnValueChanged;
// the SetValue method does.
PIM_REFLECT(Slider, "engine.ui.Slider",
            .Base<Component>()
                .Field("MinValue", &Slider::MinValue)
                .Field("MaxValue", &Slider::MaxValue)
                .Field("WholeNumbers", &Slider::WholeNumbers)
                .Property("Value", &Slider::Value, &Slider::SetValueWithoutNotify)
                .Field("Interactable", &Slider::Interactable)
                .Field("Direction", &Slider::Direction)
                .Field("Fill", &Slider::Fill)
                .Field("Handle", &Slider::Handle)
                .Field("OnValueChanged", &Slider::OnValueChanged)
                .Method("SetValue", &Slider::SetValue));

float Slider::Clamp(const float candidate) const {
    // Ordered first because std::clamp needs low <= high, while MinValue may be the larger one.
    const float low = std::min(MinValue, MaxValue);
    const float high = std::max(MinValue, MaxValue);
    const float clamped = std::clamp(candidate, low, high);
    return WholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(const float newValue) {
    const float clamped = Clamp(newValue);
    if (clamped == Value()) {
        return;
    }
    SetValueWithoutNotify(clamped);
    OnValueChanged.Invoke(Value());
}

void Slider::SetValueWithoutNotify(const float newValue) {
    value = newValue;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    const float range = MaxValue - MinValue;
    // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return range != 0.0F ? std::clamp((Value() - MinValue) / range, 0.0F, 1.0F) : 0.0F;
}

void Slider::SetNormalizedValue(const float fraction) {
    SetValue(MinValue + (MaxValue - MinValue) * std::clamp(fraction, 0.0F, 1.0F));
}

void Slider::SetFromPointer(const PointerEventData& event) {
    auto* rect = GetComponent<RectTransform>();
    if (!Interactable || rect == nullptr) {
        return;
    }
    const UiRect screen = rect->ScreenRect();
    const int axis = Direction == SliderDirection::LeftToRight ? 0 : 1;
    if (screen.Size[axis] <= 0.0F) {
        return;
    }
    // A pointer at 150 on a slider starting at 100 and 200 long gives 0.25; beyond the ends,
    // SetNormalizedValue limits the fraction.
    SetNormalizedValue((event.Position[axis] - screen.Min[axis]) / screen.Size[axis]);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    SetFromPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    SetFromPointer(event);
}

void Slider::UpdateVisuals() {
    const int axis = Direction == SliderDirection::LeftToRight ? 0 : 1;
    const float fraction = NormalizedValue();
    if (RectTransform* fill = Fill.Get()) {
        // Anchors on the other axis are left as they were set up.
        fill->AnchorMin[axis] = 0.0F;
        fill->AnchorMax[axis] = fraction;
    }
    if (RectTransform* handle = Handle.Get()) {
        handle->AnchorMin[axis] = fraction;
        handle->AnchorMax[axis] = fraction;
    }
}

}  // namespace engine::ui
