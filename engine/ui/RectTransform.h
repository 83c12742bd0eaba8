#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Canvas;

// The rectangle of a user-interface object, a component beside its Transform. Its rectangle
// follows from its parent's (the RectTransform of the parent object; a root canvas spans the
// screen), in the parent's local units (canvas units: screen pixels divided by the canvas scale):
//
//   size          = parent size * (AnchorMax - AnchorMin) + SizeDelta
//   pivot point   = parent min + parent size * lerp(AnchorMin, AnchorMax, Pivot) + AnchoredPosition
//
// Equal anchors pin the rectangle to one point of the parent (SizeDelta is then its size);
// anchors apart stretch it with the parent (SizeDelta is then what it adds to the stretched
// size). Anchors and pivot are fractions of a rectangle, (0, 0) its lower-left corner.
//
// The Transform carries the result: its local position is the pivot point, so world corners,
// rotations and scales of the Transform (a button that pops) all apply, and world units on a
// screen-overlay canvas are screen pixels. Reading a rectangle, corners or the screen rectangle
// first brings the Transforms from the canvas down to this object up to date (Sync); a local
// position written to the Transform by other code since the last Sync is taken into
// AnchoredPosition there (under the anchors of that moment), so moving a UI object through its
// Transform works too. Before the first Sync the rectangle decides the place.
//
// A root canvas's own RectTransform is the canvas's: at every Sync its anchors sit at (0, 0),
// its SizeDelta is the canvas size in canvas units and its Transform is at the screen point of
// its pivot, unrotated, scaled by the canvas scale. A world-space canvas is the exception: its
// SizeDelta is its size and its Transform is placed by the scene; the "screen" of the rectangles
// below it is the canvas's plane (Canvas.h).
class RectTransform : public Component {
public:
    PIM_REFLECTABLE(RectTransform);

    glm::vec2 AnchorMin{0.5F, 0.5F};
    glm::vec2 AnchorMax{0.5F, 0.5F};
    glm::vec2 Pivot{0.5F, 0.5F};
    glm::vec2 AnchoredPosition{0.0F, 0.0F};
    glm::vec2 SizeDelta{100.0F, 100.0F};

    // The rectangle in local units relative to the pivot: Min = -Pivot * size.
    UiRect Rect() const;
    // Its size in local units.
    glm::vec2 Size() const { return Rect().Size; }
    // The four corners in world space (screen pixels on an overlay canvas): lower-left,
    // upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // The bounding box of the world corners in screen pixels (x and y of world space); under a
    // world-space canvas, in the canvas's plane pixels.
    UiRect ScreenRect();

    // Brings the Transforms of this object and of its RectTransform ancestors up to date.
    void Sync();
    // Sync, then the same for every RectTransform below this object (inactive ones included),
    // each written once, parents before their children.
    void SyncTree();

    // Sets both anchors and the pivot to one point (e.g. (1, 0): the lower-right corner).
    void SetAnchorsAndPivot(const glm::vec2& point);
    // Makes the rectangle fill its parent exactly (anchors 0..1, no size delta, no offset).
    void Stretch();
    // Sets the size along one axis (0: x, 1: y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The RectTransform of the parent object, or null.
    RectTransform* ParentRect() const;
    // The root canvas whose tree this object is in, or null.
    Canvas* RootCanvas() const;

private:
    // The pivot point in the parent's local units (see the class comment).
    glm::vec2 LocalPivotPoint() const;
    // The same, and the rectangle, within a parent whose rectangle is `parentRect`.
    glm::vec2 PivotPointWithin(const UiRect& parentRect) const;
    UiRect RectWithin(const UiRect& parentRect) const;
    // Writes the Transform from the rectangle, taking in an outside change of the local position.
    void ApplyToTransform();
    // ApplyToTransform's write for a rectangle that is no root canvas: its local position from
    // the parent's rectangle (none: no RectTransform above it).
    void WriteLocalPosition(const std::optional<UiRect>& parentRect);
    // Writes every RectTransform of `object` and below it, given the rectangle of the parent
    // object's (none: it has no RectTransform); SyncTree's walk.
    static void SyncBelow(const GameObject& object, const std::optional<UiRect>& parentRect);

    std::optional<glm::vec2> lastWritten;
};

}  // namespace engine::ui
