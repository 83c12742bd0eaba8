#include "engine/render/SceneDimmer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

PIM_REFLECT(SceneDimmer, "engine.render.SceneDimmer",
            .Base<Renderer>()
                .Field("LitSize", &SceneDimmer::LitSize)
                .Tooltip("world units; 0 for no lit window")
                .Field("EdgeWidth", &SceneDimmer::EdgeWidth)
                .Tooltip("world units from the window's rim to full shade")
                .Field("Distance", &SceneDimmer::Distance)
                .Tooltip("world units from the camera to the shade; 0 at the near plane")
                .Field("FadeInSeconds", &SceneDimmer::FadeInSeconds)
                .Tooltip("seconds of unscaled time"));

namespace {

// Segments of the window's rim: smooth at any size a station takes on screen.
constexpr int RIM_SEGMENTS = 48;

double UnscaledNow() {
    const Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->Time().UnscaledTime() : 0.0;
}

}  // namespace

SceneDimmer::SceneDimmer() {
    SortingOrder = DEFAULT_SORTING_ORDER;
}

void SceneDimmer::OnEnable() {
    enabledAt = UnscaledNow();
}

float SceneDimmer::FadeProgress() const {
    if (FadeInSeconds <= 0.0f) {
        return 1.0f;
    }
    const double elapsed = UnscaledNow() - enabledAt;
    return static_cast<float>(std::clamp(elapsed / FadeInSeconds, 0.0, 1.0));
}

// Plan, all in screen pixels of the camera's viewport, then lifted onto a plane just beyond the
// near plane:
//  1. without a window, two triangles over the viewport;
//  2. with one, three rings about the object's screen point: the rim (clear), the rim grown by
//     the edge (full shade) and a ring wider than the viewport's farthest corner (full shade);
//     quads between rim and edge blend the shade in, quads between edge and far ring fill the rest.
void SceneDimmer::Draw(DrawContext& context) {
    const Camera& camera = context.GetCamera();
    engine::Color shade = Tint();
    shade.A *= FadeProgress();
    if (shade.A <= 0.0f) {
        return;
    }
    const Rect pixels = camera.PixelRect();
    const glm::vec2 low = pixels.Min();
    const glm::vec2 high = pixels.Max();
    // At least a little beyond the near plane, where the camera still draws it.
    const float depth =
        std::max(Distance, camera.NearClip + std::max(0.001f, camera.NearClip * 0.01f));
    points.clear();
    colors.clear();
    triangles.clear();
    const auto add = [&](const glm::vec2 screen, const float alpha) {
        points.push_back(camera.ScreenToWorldPoint({screen.x, screen.y, depth}));
        colors.push_back(engine::Color{1.0f, 1.0f, 1.0f, alpha});
        return static_cast<int>(points.size()) - 1;
    };
    const auto quad = [&](const int a, const int b, const int c, const int d) {
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    };

    const glm::vec3 centre = camera.WorldToScreenPoint(GetTransform().Position());
    const bool lit = LitSize.x > 0.0f && LitSize.y > 0.0f &&
                     (camera.Projection == CameraProjection::Orthographic || centre.z > 0.0f);
    if (!lit) {
        quad(add(low, 1.0f), add({high.x, low.y}, 1.0f), add(high, 1.0f),
             add({low.x, high.y}, 1.0f));
        context.FillTriangles(points, triangles, colors, shade);
        return;
    }
    const float perUnit = camera.PixelsPerUnitAt(centre.z);
    const glm::vec2 rim = LitSize * 0.5f * perUnit;
    const float edge = std::max(EdgeWidth, 0.0f) * perUnit;
    const glm::vec2 middle(centre.x, centre.y);
    float far = 0.0f;
    for (const glm::vec2 corner :
         std::array<glm::vec2, 4>{low, glm::vec2{high.x, low.y}, high, glm::vec2{low.x, high.y}}) {
        far = std::max(far, glm::length(corner - middle));
    }
    far = std::max(far, std::max(rim.x, rim.y) + edge) * 1.5f + 1.0f;
    for (int i = 0; i < RIM_SEGMENTS; ++i) {
        const float angle =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(RIM_SEGMENTS);
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        add(middle + direction * rim, 0.0f);
        add(middle + direction * (rim + edge), 1.0f);
        add(middle + direction * far, 1.0f);
    }
    for (int i = 0; i < RIM_SEGMENTS; ++i) {
        const int here = 3 * i;
        const int next = 3 * ((i + 1) % RIM_SEGMENTS);
        quad(here, next, next + 1, here + 1);
        quad(here + 1, next + 1, next + 2, here + 2);
    }
    context.FillTriangles(points, triangles, colors, shade);
}

}  // namespace engine::render
