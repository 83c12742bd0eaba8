/*
 * Swaps a RectTransform between a landscape and a portrait set of values when the canvas turns.
 * One set is live on the RectTransform while the other waits in `other`, and ApplyPortraitRects
 * tells each component which orientation is due.
 */
#include "engine/ui/PortraitRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

PIM_REFLECT(PortraitRect, "engine.ui.PortraitRect",
            .Base<Component>()
                .Field("AnchorMin", &PortraitRect::AnchorMin)
                .Field("AnchorMax", &PortraitRect::AnchorMax)
                .Field("Pivot", &PortraitRect::Pivot)
                .Field("AnchoredPosition", &PortraitRect::AnchoredPosition)
                .Field("SizeDelta", &PortraitRect::SizeDelta));

namespace {
// `wanted` where set, per axis, else `current`.
glm::vec2 Choose(const glm::vec2& wanted, const glm::vec2& current) {
    return {std::isnan(wanted.x) ? current.x : wanted.x,
            std::isnan(wanted.y) ? current.y : wanted.y};
}
}  // namespace

void PortraitRect::Apply(bool portrait) {
    // Needed because Apply swaps: a repeated call for the same orientation would otherwise bring
    // back the wrong set.
    if (portrait == inPortrait) {
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Copied before the writes below, as it becomes the waiting set, with whatever code changed in
    // it.
    const Values current{rect->AnchorMin, rect->AnchorMax, rect->Pivot, rect->AnchoredPosition,
                         rect->SizeDelta};
    if (portrait && !portraitKept) {
        // The first turn to portrait builds the portrait set from the fields over the landscape
        // one; later turns bring back the set as it was left.
        rect->AnchorMin = Choose(AnchorMin, current.AnchorMin);
        rect->AnchorMax = Choose(AnchorMax, current.AnchorMax);
        rect->Pivot = Choose(Pivot, current.Pivot);
        rect->AnchoredPosition = Choose(AnchoredPosition, current.AnchoredPosition);
        rect->SizeDelta = Choose(SizeDelta, current.SizeDelta);
    } else {
        // A turn to landscape can only follow one to portrait, since `inPortrait` starts false, so
        // `other` has been filled by then.
        rect->AnchorMin = other.AnchorMin;
        rect->AnchorMax = other.AnchorMax;
        rect->Pivot = other.Pivot;
        rect->AnchoredPosition = other.AnchoredPosition;
        rect->SizeDelta = other.SizeDelta;
    }
    other = current;
    inPortrait = portrait;
    portraitKept = portraitKept || portrait;
}

void ApplyPortraitRects(RectTransform& root, const glm::vec2& canvasSize) {
    // A square canvas counts as landscape.
    const bool portrait = canvasSize.y > canvasSize.x;
    for (PortraitRect* rect :
         root.GetGameObject().GetComponentsInChildren<PortraitRect>(IncludeInactive::Yes)) {
        rect->Apply(portrait);
    }
}

}  // namespace engine::ui
