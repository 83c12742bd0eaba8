/*
 * Shows a progress value as a bar that fills its container from one of four sides. Code sets
 * Progress directly or runs TimerCoroutine to move it over time, and Update lays the bar out when
 * the value has changed.
 */
#include "game/hud/ProgressPanel.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace Pim {

void ProgressPanel::Update() {
    if (Progress != previousProgress) {
        Layout();
        // Stored after Layout, which clamps Progress: a value of 1.5 is remembered as 1, so the
        // next frame sees no change.
        previousProgress = Progress;
    }
}

void ProgressPanel::Layout() {
    engine::ui::RectTransform* container = Container.Get();
    engine::ui::RectTransform* content = Content.Get();
    if (container == nullptr || content == nullptr) {
        return;
    }
    Progress = std::clamp(Progress, 0.0F, 1.0F);
    struct Side {
        glm::vec2 AnchorMin;
        glm::vec2 AnchorMax;
        glm::vec2 Pivot;
        bool Horizontal;
    };
    // Anchors and pivot lie on the edge where filling starts, so the bar grows away from it.
    const Side side = ProgressType == Type::LeftToRight   ? Side{{0, 0}, {0, 1}, {0, 0.5F}, true}
                      : ProgressType == Type::RightToLeft ? Side{{1, 0}, {1, 1}, {1, 0.5F}, true}
                      : ProgressType == Type::BottomToTop ? Side{{0, 0}, {1, 0}, {0.5F, 0}, false}
                                                          : Side{{0, 1}, {1, 1}, {0.5F, 1}, false};
    content->AnchorMin = side.AnchorMin;
    content->AnchorMax = side.AnchorMax;
    content->Pivot = side.Pivot;
    content->AnchoredPosition = {0.0F, 0.0F};
    content->SizeDelta = {0.0F, 0.0F};
    const glm::vec2 size = container->Size();
    // Axis 0 is the width, 1 the height. In a 200 by 20 container, LeftToRight at 0.25 gives 50 by
    // 20.
    content->SetSizeWithCurrentAnchors(0, side.Horizontal ? Progress * size.x : size.x);
    content->SetSizeWithCurrentAnchors(1, side.Horizontal ? size.y : Progress * size.y);
}

// A duration of zero or less skips the loop, and its division, and sets the target at once.
engine::Routine ProgressPanel::TimerCoroutine(const float target, const float durationSeconds,
                                              std::function<void()> onFinished) {
    const float start = Progress;
    float timer = 0.0F;
    while (timer < durationSeconds) {
        co_await engine::NextFrame{};
        timer += static_cast<float>(engine::Engine::Current().Time().DeltaTime());
        // The last frame can overrun: from 0.2 to 0.8 in 2 s, a timer of 2.1 gives 0.83, held to
        // 0.8. Taking min and max lets the target lie below the start.
        Progress = std::clamp(start + (target - start) * (timer / durationSeconds),
                              std::min(start, target), std::max(start, target));
    }
    Progress = target;
    if (onFinished) {
        onFinished();
    }
}

void ProgressPanel::Reflect(engine::TypeBuilder<ProgressPanel>& type) {
    type.Name("Pim.ProgressPanel")
        .Field("Container", &ProgressPanel::Container)
        .Field("Content", &ProgressPanel::Content)
        .Field("ProgressType", &ProgressPanel::ProgressType)
        .Field("Progress", &ProgressPanel::Progress);
}

}  // namespace Pim
