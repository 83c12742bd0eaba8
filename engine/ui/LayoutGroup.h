#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::ui {

class RectTransform;

// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
    float Left = 0.0F;
    float Right = 0.0F;
    float Top = 0.0F;
    float Bottom = 0.0F;

    PIM_REFLECTABLE(RectOffset);
};

enum class LayoutAxis { Vertical, Horizontal };

// Places the active children that have a RectTransform one after another along an axis, in
// sibling order: top to bottom (vertical) or left to right (horizontal), inside Padding and with
// Spacing between them. Each child keeps its own size along the axis (its SizeDelta) and its
// pivot. With ControlChildCrossSize a child fills the group across the axis (less the padding);
// otherwise it keeps its size and sits at the top (horizontal) or left (vertical) edge. With
// FitContentSize the group sets its own size along the axis to what its children need, as the
// content of a scroll view does.
//
// Canvas::UpdateLayout rebuilds every group (children first); Rebuild does one at once, so code
// that just added entries can read their rectangles in the same frame.
class LayoutGroup : public Component {
public:
    PIM_REFLECTABLE(LayoutGroup);

    LayoutAxis Axis = LayoutAxis::Vertical;
    RectOffset Padding;
    // Canvas units between neighbouring children.
    float Spacing = 0.0F;
    bool ControlChildCrossSize = true;
    bool FitContentSize = false;

    void Rebuild();
};

// A layout group along the vertical axis.
class VerticalLayoutGroup : public LayoutGroup {
public:
    PIM_REFLECTABLE(VerticalLayoutGroup);
    VerticalLayoutGroup() { Axis = LayoutAxis::Vertical; }
};

// A layout group along the horizontal axis.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    PIM_REFLECTABLE(HorizontalLayoutGroup);
    HorizontalLayoutGroup() { Axis = LayoutAxis::Horizontal; }
};

// Rebuilds the layout groups in `root`'s tree at once (children first) and brings the
// RectTransforms there up to date.
void RebuildLayoutImmediate(RectTransform& root);

}  // namespace engine::ui
