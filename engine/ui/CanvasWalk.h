#pragma once

// Internal: the one walk over a canvas tree that drawing and hit testing share, so both agree on
// the order (parents before children, siblings in order, later on top) and on clipping.

#include <functional>
#include <optional>

#include "engine/ui/UiRect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

namespace detail {

// Calls `visit` for every enabled graphic below `root` (itself included) on an active object, in
// draw order, with its screen rectangle and the clip of the scroll viewports above it. Assumes
// the layout is up to date.
void WalkGraphics(
    GameObject& root,
    const std::function<void(Graphic&, const UiRect&, const std::optional<UiRect>&)>& visit);

}  // namespace detail
}  // namespace engine::ui
