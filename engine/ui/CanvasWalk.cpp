/*
 * Recurses through a canvas tree and hands each enabled graphic its screen rectangle with the clip
 * in force there; the clip is passed by value, so narrowing it for one subtree leaves the
 * siblings' clip alone.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui::detail {

namespace {
void Walk(GameObject& object, std::optional<UiRect> clip,
          const std::function<void(Graphic&, const UiRect&, const std::optional<UiRect>&)>& visit) {
    if (!object.ActiveSelf()) {
        return;
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->Enabled()) {
                visit(*graphic, rect->ScreenRect(), clip);
            }
        }
        // Narrowed only after the viewport's own graphics were visited: they keep the outer clip,
        // and just the descendants get the tighter one.
        if (IsScrollViewport(object)) {
            const UiRect own = rect->ScreenRect();
            clip = clip.has_value() ? clip->Intersect(own) : own;
        }
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        Walk(object.GetChild(index), clip, visit);
    }
}
}  // namespace

void WalkGraphics(
    GameObject& root,
    const std::function<void(Graphic&, const UiRect&, const std::optional<UiRect>&)>& visit) {
    // Walk checks ActiveSelf alone, so inactive ancestors above the root are ruled out here.
    if (!root.ActiveInHierarchy()) {
        return;
    }
    Walk(root, std::nullopt, visit);
}

}  // namespace engine::ui::detail
