#pragma once

// ProgressPanel: a bar that fills its container in one of four directions. Each frame in which
// Progress differs from the value shown last, the bar is laid out again: Progress is clamped to
// 0..1 (and kept clamped), Content is anchored and pivoted on the container's side it grows from,
// its offsets are zeroed and its length along the bar is Progress times the container's, its
// breadth the container's. Without Container or Content nothing is laid out.
//
// TimerCoroutine moves Progress linearly from its value now to a target over a number of seconds
// of game time, a frame at a time, ends on the target exactly and then calls its completion.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine::ui {
class RectTransform;
}

namespace Pim {

class ProgressPanel : public engine::Component {
public:
    enum class Type { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    engine::Ref<engine::ui::RectTransform> Container;
    engine::Ref<engine::ui::RectTransform> Content;
    Type ProgressType = Type::LeftToRight;
    // 0 empty, 1 full.
    float Progress = 0.0F;

    engine::Routine TimerCoroutine(float target, float durationSeconds,
                                   std::function<void()> onFinished = {});

    PIM_REFLECTABLE(ProgressPanel);

protected:
    void Update() override;

private:
    void Layout();

    float previousProgress = -1.0F;
};

}  // namespace Pim
