#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::testing {

// A canvas at a constant pixel scale on a screen of a given size, and helpers that add
// rectangles below it.
class UiFixture : public engine::testing::EngineFixture {
public:
    Canvas& MakeCanvas(const glm::vec2& screen = {800.0F, 600.0F}, float scale = 1.0F) {
        GameObject& object = GameObject::Create("Canvas");
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas.ScaleFactor = scale;
        canvas.SetScreenSize(screen);
        return canvas;
    }

    // A rectangle pinned at `anchor` (anchors and pivot) of its parent, offset and sized.
    static RectTransform& MakeRect(const std::string& name, Component& parent,
                                   const glm::vec2& anchor, const glm::vec2& position,
                                   const glm::vec2& size) {
        GameObject& object = GameObject::Create(name, parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorsAndPivot(anchor);
        rect.AnchoredPosition = position;
        rect.SizeDelta = size;
        return rect;
    }

    // The same with an Image, so the rectangle catches pointers.
    static RectTransform& MakeImage(const std::string& name, Component& parent,
                                    const glm::vec2& anchor, const glm::vec2& position,
                                    const glm::vec2& size) {
        RectTransform& rect = MakeRect(name, parent, anchor, position, size);
        rect.GetGameObject().AddComponent<Image>();
        return rect;
    }

    EventSystem& MakeEventSystem(float thresholdPixels = 10.0F) {
        auto& events = GameObject::Create("EventSystem").AddComponent<EventSystem>();
        events.DragThresholdPixels = thresholdPixels;
        return events;
    }

    // Pointer samples of a whole gesture.
    static void Tap(EventSystem& events, const glm::vec2& at, int pointer = 0) {
        events.Process(PointerSample{pointer, at, true, false});
        events.Process(PointerSample{pointer, at, false, true});
    }
};

}  // namespace engine::ui::testing
