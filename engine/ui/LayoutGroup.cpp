#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

PIM_REFLECT(RectOffset, "engine.ui.RectOffset",
            .Field("Left", &RectOffset::Left)
                .Field("Right", &RectOffset::Right)
                .Field("Top", &RectOffset::Top)
                .Field("Bottom", &RectOffset::Bottom));

PIM_REFLECT(LayoutGroup, "engine.ui.LayoutGroup",
            .Base<Component>()
                .Field("Axis", &LayoutGroup::Axis)
                .Field("Padding", &LayoutGroup::Padding)
                .Field("Spacing", &LayoutGroup::Spacing)
                .Field("ControlChildCrossSize", &LayoutGroup::ControlChildCrossSize)
                .Field("FitContentSize", &LayoutGroup::FitContentSize)
                .Method("Rebuild", &LayoutGroup::Rebuild));

PIM_REFLECT(VerticalLayoutGroup, "engine.ui.VerticalLayoutGroup", .Base<LayoutGroup>());
PIM_REFLECT(HorizontalLayoutGroup, "engine.ui.HorizontalLayoutGroup", .Base<LayoutGroup>());

// Along the main axis the children run from the start edge (top or left); across it they hang
// from the other start edge (left or top). Written once for both axes with index `main` (the
// axis the children follow) and `cross`, and with the sign of the main direction: down the
// screen for a vertical group, right for a horizontal one.
void LayoutGroup::Rebuild() {
    auto* own = GetComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    const bool vertical = Axis == LayoutAxis::Vertical;
    const int main = vertical ? 1 : 0;
    const int cross = vertical ? 0 : 1;
    const float mainStart = vertical ? Padding.Top : Padding.Left;
    const float mainEnd = vertical ? Padding.Bottom : Padding.Right;
    // Across: the low edge is left (vertical group) or bottom (horizontal group).
    const float crossLow = vertical ? Padding.Left : Padding.Bottom;
    const float crossHigh = vertical ? Padding.Right : Padding.Top;

    std::vector<RectTransform*> children;
    GameObject& object = GetGameObject();
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        GameObject& child = object.GetChild(index);
        if (auto* rect = child.GetComponent<RectTransform>();
            rect != nullptr && child.ActiveSelf()) {
            children.push_back(rect);
        }
    }

    float offset = mainStart;
    for (std::size_t index = 0; index < children.size(); ++index) {
        RectTransform& child = *children[index];
        if (index > 0) {
            offset += Spacing;
        }
        const float length = child.SizeDelta[main];
        // Main axis: a vertical group anchors at the top edge (1) and runs down; a horizontal one
        // anchors at the left edge (0) and runs right.
        const float anchorMain = vertical ? 1.0F : 0.0F;
        child.AnchorMin[main] = anchorMain;
        child.AnchorMax[main] = anchorMain;
        if (vertical) {
            child.AnchoredPosition[main] = -offset - (1.0F - child.Pivot[main]) * length;
        } else {
            child.AnchoredPosition[main] = offset + child.Pivot[main] * length;
        }
        // Cross axis.
        if (ControlChildCrossSize) {
            child.AnchorMin[cross] = 0.0F;
            child.AnchorMax[cross] = 1.0F;
            child.SizeDelta[cross] = -(crossLow + crossHigh);
            child.AnchoredPosition[cross] = crossLow - child.Pivot[cross] * (crossLow + crossHigh);
        } else {
            const float width = child.SizeDelta[cross];
            if (vertical) {
                // Hangs from the left edge.
                child.AnchorMin[cross] = 0.0F;
                child.AnchorMax[cross] = 0.0F;
                child.AnchoredPosition[cross] = crossLow + child.Pivot[cross] * width;
            } else {
                // Hangs from the top edge.
                child.AnchorMin[cross] = 1.0F;
                child.AnchorMax[cross] = 1.0F;
                child.AnchoredPosition[cross] = -crossHigh - (1.0F - child.Pivot[cross]) * width;
            }
        }
        offset += length;
    }
    if (FitContentSize) {
        own->SetSizeWithCurrentAnchors(main, offset + mainEnd);
    }
    for (RectTransform* child : children) {
        child->Sync();
    }
}

void RebuildLayoutImmediate(RectTransform& root) {
    std::vector<LayoutGroup*> groups = root.GetGameObject().GetComponentsInChildren<LayoutGroup>();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if ((*it)->Enabled()) {
            (*it)->Rebuild();
        }
    }
    root.SyncTree();
}

}  // namespace engine::ui
