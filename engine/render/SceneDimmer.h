#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// A shade over all that a camera shows, with an optional lit window: how a scene is dimmed so
// that one place in it stands out (a station a child is asked to tap).
//
// The shade is the renderer's Tint (its colour and opacity) laid over the camera's whole
// viewport on a plane Distance world units in front of the camera (just beyond its near plane
// for 0): what lies beyond that plane is shaded, an opaque thing nearer the camera (a machine
// that glided up to it) stays bright. It draws after the others at the same SortingOrder and
// starts at a high one (DEFAULT_SORTING_ORDER). Screen-space overlays (the user interface) are
// drawn after it and stay bright.
//
// With a LitSize above zero, an ellipse that wide and high (world units across the view at this
// object's depth, so it keeps its size on the scene as the camera moves) is left clear around the
// object's position, and the shade rises from nothing at its rim to full EdgeWidth world units
// beyond it. An object behind a perspective camera lights nothing.
//
// Each time it is enabled it fades in from clear over FadeInSeconds of unscaled time.
class SceneDimmer final : public Renderer {
public:
    PIM_REFLECTABLE(SceneDimmer);

    static constexpr int DEFAULT_SORTING_ORDER = 1000;

    // World units; zero (either side) for a shade with no window.
    glm::vec2 LitSize{0.0f, 0.0f};
    // World units from the window's rim to full shade.
    float EdgeWidth = 0.3f;
    // World units from the camera to the shade's plane; 0 (or less) just beyond the near plane.
    float Distance = 0.0f;
    // Seconds of unscaled time from enabling to full shade; 0 is at once.
    float FadeInSeconds = 0.25f;

    SceneDimmer();

    // How far the fade has come: 0 just enabled, 1 at full shade.
    float FadeProgress() const;

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;

private:
    double enabledAt = 0.0;
    std::vector<glm::vec3> points;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
};

}  // namespace engine::render
