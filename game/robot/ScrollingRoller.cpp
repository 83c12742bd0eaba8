/*
 * Fills a scroll view with equally tall entries and turns a model in step with the scrolling.
 * Start records the model's rest rotation, measures the shelf height from the canvas and creates
 * the entries. Update then reads how far the content has moved and derives the rotation from it,
 * so it depends on the height Start stored.
 */
#include "game/robot/ScrollingRoller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/robot/TemplateCopy.h"

namespace Pim {

PIM_REFLECT(ScrollingRoller, "Pim.ScrollingRoller",
            .Base<Utils::CustomComponent>()
                .Field("ShelfModel", &ScrollingRoller::ShelfModel)
                .Field("ShelfScrollRect", &ScrollingRoller::ShelfScrollRect)
                .Field("ShelfUIPrefab", &ScrollingRoller::ShelfUIPrefab)
                .Field("ShelfCount", &ScrollingRoller::ShelfCount)
                .Field("RollerSides", &ScrollingRoller::RollerSides));

PIM_REFLECT(RollerShelfModel, "Pim.RollerShelfModel", .Base<Utils::CustomComponent>());

void ScrollingRoller::Start() {
    if (const engine::Transform* model = ShelfModel.Get()) {
        startRotation = model->LocalRotation();
    }
    engine::ui::ScrollView* view = ShelfScrollRect.Get();
    engine::ui::RectTransform* content = view != nullptr ? view->Content.Get() : nullptr;
    if (content == nullptr) {
        Warning("The roller has no scroll view with content to fill");
        return;
    }
    // Switched off at once, so the layout never places the old entries beside the new ones in
    // the frame before they go.
    engine::Transform& entries = content->GetTransform();
    for (std::size_t i = 0; i < entries.ChildCount(); ++i) {
        entries.GetChild(i).GetGameObject().SetActive(false);
    }
    // The old entries go before the new ones are made, since this call removes every child of the
    // content.
    entries.DestroyAllChildren();
    // Without a canvas that has a RectTransform the height stays -1, and Update leaves the model
    // alone.
    if (const auto* canvas = view->GetGameObject().GetComponentInParent<engine::ui::Canvas>()) {
        if (const auto* rect = canvas->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            shelfHeight = rect->SizeDelta.y;
        }
    }
    for (int i = 0; i < ShelfCount; ++i) {
        auto* entry = InstantiateWith<engine::ui::RectTransform>(
            ShelfUIPrefab, &content->GetTransform(), "RectTransform");
        if (entry == nullptr) {
            // Each pass uses the same prefab name, so stopping at the first failure logs one error
            // instead of ShelfCount of them.
            break;
        }
        entry->SizeDelta.y = shelfHeight;
    }
}

void ScrollingRoller::Update() {
    engine::Transform* model = ShelfModel.Get();
    const engine::ui::ScrollView* view = ShelfScrollRect.Get();
    const engine::ui::RectTransform* content = view != nullptr ? view->Content.Get() : nullptr;
    if (model == nullptr || content == nullptr || shelfHeight <= 0.0F || RollerSides < 1) {
        return;
    }
    // With 6 sides and a shelf height of 1080, a scroll of 1080 gives 60 degrees and a scroll of
    // 540 gives 30.
    const float degrees =
        content->AnchoredPosition.y / shelfHeight * 360.0F / static_cast<float>(RollerSides);
    // The rotation is worked out from startRotation and the scroll position alone, so scrolling
    // back to 0 restores the starting pose exactly.
    model->SetLocalRotation(startRotation *
                            glm::angleAxis(glm::radians(degrees), glm::vec3(1.0F, 0.0F, 0.0F)));
}

}  // namespace Pim
