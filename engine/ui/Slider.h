#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, BottomToTop };

// A value between MinValue and MaxValue set by pressing or dragging along the slider's own
// rectangle: the pointer's place along it (0 at the left or bottom edge, 1 at the other) picks
// the value. OnValueChanged gets each new value (not a repeat of the same one). The Fill
// rectangle, when set, is stretched from the start edge to the value; the Handle is anchored at
// the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    PIM_REFLECTABLE(Slider);

    float MinValue = 0.0F;
    float MaxValue = 1.0F;
    // Values are rounded to whole numbers.
    bool WholeNumbers = false;
    bool Interactable = true;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Ref<RectTransform> Fill;
    Ref<RectTransform> Handle;
    EventHook<float> OnValueChanged;

    // Clamped to the range (and rounded with WholeNumbers) when read, so the order in which
    // content sets the range and the value does not matter.
    float Value() const { return Clamp(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0..1 across the range (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    void SetFromPointer(const PointerEventData& event);
    float Clamp(float candidate) const;
    void UpdateVisuals();

    float value = 0.0F;
};

}  // namespace engine::ui
