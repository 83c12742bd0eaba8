#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine::ui {

class RectTransform;

// Something a canvas draws over its object's rectangle (Image, Text). While RaycastTarget is set
// it also catches pointers: the event system hits the topmost such graphic under a pointer and
// delivers events to the handlers on its object or the nearest ancestor that has one. A
// disabled graphic, or one on an inactive object, neither draws nor catches.
class Graphic : public Component {
public:
    PIM_REFLECTABLE(Graphic);

    Color Tint = Color::White();
    bool RaycastTarget = true;

    // A tint that widgets apply on top of Tint for their state (a pressed button darkens its
    // image); white by default, and not saved.
    Color StateTint = Color::White();
    // Tint times StateTint: the colour the draw records carry.
    Color DrawnColor() const { return Tint * StateTint; }

    // The object's RectTransform (added in Awake when missing), or null before that.
    RectTransform* Rect() const;

    // Appends this graphic's records for its screen rectangle, shown inside `clip` when set.
    virtual void AppendDrawCommands(const UiRect& screenRect, const std::optional<UiRect>& clip,
                                    std::vector<UiDrawCommand>& out) const = 0;

protected:
    void Awake() override;
};

}  // namespace engine::ui
