#include "engine/ui/draw/UiOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <epoxy/gl.h>
#include <optional>
#include <vector>

#include <SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawCache.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {
// A rectangle with its upper-left corner at (x, y), y counted down from the top of the target.
struct TopDownRect {
    float x = 0.0F;
    float y = 0.0F;
    float w = 0.0F;
    float h = 0.0F;
};

// A screen rectangle (lower-left origin, y up) counted from the top.
TopDownRect ToTopDown(const UiRect& rect, const int targetHeight) {
    return {rect.Min.x, static_cast<float>(targetHeight) - rect.Max().y, rect.Size.x, rect.Size.y};
}

// The corners of a screen rectangle (lower-left origin, y up): lower-left, lower-right,
// upper-right, upper-left.
std::array<glm::vec3, 4> Corners(const UiRect& rect) {
    const glm::vec2 max = rect.Max();
    return {glm::vec3(rect.Min.x, rect.Min.y, 0.0F), glm::vec3(max.x, rect.Min.y, 0.0F),
            glm::vec3(max.x, max.y, 0.0F), glm::vec3(rect.Min.x, max.y, 0.0F)};
}

// The laid-out text's place in its rectangle, by the alignment's column and row; a clipped text
// wider than its rectangle starts at the left edge, so its start is what shows. Whole pixels, so
// each glyph pixel is one screen pixel.
TopDownRect PlaceText(const TopDownRect& box, const glm::ivec2& size, const TextAlignment alignment,
                      const HorizontalOverflow overflow) {
    const int index = static_cast<int>(alignment);
    const int row = index / 3;  // 0 upper, 1 middle, 2 lower
    int column = index % 3;     // 0 left, 1 centre, 2 right
    if (overflow == HorizontalOverflow::Clip && static_cast<float>(size.x) > box.w) {
        column = 0;
    }
    const auto width = static_cast<float>(size.x);
    const auto height = static_cast<float>(size.y);
    const float x = box.x + (box.w - width) * 0.5F * static_cast<float>(column);
    const float y = box.y + (box.h - height) * 0.5F * static_cast<float>(row);
    return {std::round(x), std::round(y), width, height};
}
}  // namespace

UiOverlay::UiOverlay(render::RenderSystem& system)
    : system(system), fontFile(system.Settings().FontFile) {
    system.AddOverlay(*this);
}

UiOverlay::~UiOverlay() {
    if (measuring != nullptr) {
        SetTextMeasure({});
    }
    system.RemoveOverlay(*this);
}

void UiOverlay::UpdateWithoutDrawing(const glm::ivec2 screenPixels) {
    SetUiScreenSize(glm::vec2(screenPixels));
    for (Canvas* canvas : FindCanvasesInDrawOrder()) {
        canvas->UpdateLayout();
    }
}

void UiOverlay::DrawOverlay(render::RenderTarget& target) {
    if (measuring != &target) {
        // Texts fit and carets sit by the font this overlay draws with, at the pixel size it
        // draws at.
        measuring = &target;
        SetTextMeasure([drawn = &target, font = fontFile](const std::string_view text,
                                                          const float fontPixels) {
            const int pixels = std::max(1, static_cast<int>(std::lround(fontPixels)));
            TTF_Font* opened = drawn->Cache().Font(font, pixels);
            int width = 0;
            int height = 0;
            if (opened == nullptr ||
                TTF_SizeUTF8(opened, std::string(text).c_str(), &width, &height) != 0) {
                return EstimateTextWidth(text, fontPixels);
            }
            return static_cast<float>(width);
        });
    }
    const glm::ivec2 size = target.Size();
    SetUiScreenSize(glm::vec2(size));
    render::DrawCache& cache = target.Cache();
    const render::ShaderProgram* plain = cache.Program("shape");
    const render::ShaderProgram* pictures = cache.Program("sprite");
    const render::ShaderProgram* lettering = cache.Program("text");
    if (plain == nullptr || pictures == nullptr || lettering == nullptr) {
        return;
    }
    render::QuadBatch& batch = cache.Batch();
    // Pixels from the lower-left corner, as the canvases lay themselves out.
    batch.Begin(glm::ortho(0.0F, static_cast<float>(size.x), 0.0F, static_cast<float>(size.y),
                           -1.0F, 1.0F));
    std::optional<std::array<int, 4>> scissor;
    glDisable(GL_SCISSOR_TEST);
    for (const UiDrawCommand& command : CollectUiDrawCommands()) {
        std::optional<UiRect> shownPart = command.Clip;
        if (command.Type == UiDrawCommand::Kind::Text &&
            command.Overflow == HorizontalOverflow::Clip) {
            shownPart = shownPart.has_value() ? shownPart->Intersect(command.ScreenRect)
                                              : command.ScreenRect;
        }
        std::optional<std::array<int, 4>> wanted;
        if (shownPart.has_value()) {
            const TopDownRect clip = ToTopDown(*shownPart, size.y);
            const int x = static_cast<int>(std::floor(clip.x));
            const int top = static_cast<int>(std::floor(clip.y));
            const int width = static_cast<int>(std::ceil(clip.w));
            const int height = static_cast<int>(std::ceil(clip.h));
            wanted = std::array<int, 4>{x, size.y - top - height, std::max(width, 0),
                                        std::max(height, 0)};
        }
        if (wanted != scissor) {
            // Draws what was clipped the old way before the clip changes.
            batch.Flush();
            scissor = wanted;
            if (scissor.has_value()) {
                glEnable(GL_SCISSOR_TEST);
                glScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        const std::array<std::uint8_t, 4> tint = render::ToBytes(command.Tint);
        switch (command.Type) {
            case UiDrawCommand::Kind::Rect:
                batch.AddQuad(*plain, 0, nullptr, Corners(command.ScreenRect), tint, {0.0F, 0.0F},
                              {1.0F, 1.0F});
                break;
            case UiDrawCommand::Kind::Sprite: {
                const render::TextureInfo texture = cache.SpriteTexture(command.SpritePath);
                if (texture.Texture != 0) {
                    const auto [uvMin, uvMax] = render::UvCorners(texture, command.UvRect);
                    batch.AddQuad(*pictures, texture.Texture, nullptr, Corners(command.ScreenRect),
                                  tint, uvMin, uvMax);
                }
                break;
            }
            case UiDrawCommand::Kind::Text: {
                const int pixels =
                    std::max(1, static_cast<int>(std::lround(command.FontSizePixels)));
                const render::TextLayout& layout = cache.Text(fontFile, pixels, command.Text);
                if (layout.Drawn()) {
                    const TopDownRect placed =
                        PlaceText(ToTopDown(command.ScreenRect, size.y), layout.Size,
                                  command.Alignment, command.Overflow);
                    render::AddText(
                        batch, *lettering, layout,
                        glm::vec3(placed.x, static_cast<float>(size.y) - placed.y, 0.0F),
                        glm::vec3(1.0F, 0.0F, 0.0F), glm::vec3(0.0F, -1.0F, 0.0F), command.Tint);
                }
                break;
            }
        }
    }
    batch.Flush();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::ui
