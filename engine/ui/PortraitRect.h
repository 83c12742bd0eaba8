#pragma once

#include <limits>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine::ui {

class RectTransform;

// The rectangle its object takes while the canvas is taller than wide (a phone held upright):
// each field, when set, replaces the RectTransform's own value in portrait; a field left unset
// (NaN, the default) keeps the landscape value. Canvas::UpdateLayout swaps the two sets when the
// canvas turns, keeping what code changed in the other orientation's set meanwhile, so a scroll
// position or a moved panel survives a turn and back.
class PortraitRect : public Component {
public:
    PIM_REFLECTABLE(PortraitRect);

    glm::vec2 AnchorMin{NOT_SET};
    glm::vec2 AnchorMax{NOT_SET};
    glm::vec2 Pivot{NOT_SET};
    glm::vec2 AnchoredPosition{NOT_SET};
    glm::vec2 SizeDelta{NOT_SET};

    // Puts the set of `portrait` on the RectTransform beside it, when that is not the one there.
    void Apply(bool portrait);

private:
    static constexpr float NOT_SET = std::numeric_limits<float>::quiet_NaN();

    struct Values {
        glm::vec2 AnchorMin{0.0F};
        glm::vec2 AnchorMax{0.0F};
        glm::vec2 Pivot{0.0F};
        glm::vec2 AnchoredPosition{0.0F};
        glm::vec2 SizeDelta{0.0F};
    };

    bool inPortrait = false;
    bool portraitKept = false;  // `other` holds a portrait set made earlier
    Values other;               // the set not on the RectTransform now
};

// Applies every PortraitRect in `root`'s tree, inactive objects included, for the orientation
// of a canvas of `canvasSize` (canvas units): portrait when it is taller than wide.
void ApplyPortraitRects(RectTransform& root, const glm::vec2& canvasSize);

}  // namespace engine::ui
