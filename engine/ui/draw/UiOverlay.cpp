#include "engine/ui/draw/UiOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <epoxy/gl.h>
#include <optional>
#include <vector>

#include <SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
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

// The font library makes bold and italic from the one font file.
int TtfStyle(const FontStyle style) {
    switch (style) {
        case FontStyle::Normal:
            break;
        case FontStyle::Bold:
            return TTF_STYLE_BOLD;
        case FontStyle::Italic:
            return TTF_STYLE_ITALIC;
        case FontStyle::BoldItalic:
            return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    }
    return TTF_STYLE_NORMAL;
}
// Clips the quad over `rect` showing uvMin..uvMax (uvMin at the rect's upper-left corner) to
// `clip`: false when nothing of it is left.
bool ClipQuad(UiRect& rect, glm::vec2& uvMin, glm::vec2& uvMax, const std::optional<UiRect>& clip) {
    if (!clip.has_value()) {
        return rect.Size.x > 0.0F && rect.Size.y > 0.0F;
    }
    const glm::vec2 low = glm::max(rect.Min, clip->Min);
    const glm::vec2 high = glm::min(rect.Max(), clip->Max());
    if (high.x <= low.x || high.y <= low.y || rect.Size.x <= 0.0F || rect.Size.y <= 0.0F) {
        return false;
    }
    // u runs with x; v runs down the rectangle, from its top.
    const glm::vec2 uvSpan = uvMax - uvMin;
    const auto u = [&](const float x) {
        return uvMin.x + uvSpan.x * (x - rect.Min.x) / rect.Size.x;
    };
    const auto v = [&](const float y) {
        return uvMin.y + uvSpan.y * (rect.Max().y - y) / rect.Size.y;
    };
    const glm::vec2 clippedMin{u(low.x), v(high.y)};
    const glm::vec2 clippedMax{u(high.x), v(low.y)};
    uvMin = clippedMin;
    uvMax = clippedMax;
    rect = {low, high - low};
    return true;
}
}  // namespace

// Paints draw records through the batch. On the screen, positions are target pixels and clips
// are scissor rectangles; on a world-space canvas, positions are plane pixels taken into the
// world by `planeToWorld` (the batch maps them through the camera), and clips cut the quads
// themselves, since a turned panel's clip is no screen rectangle.
class UiOverlay::Painter {
public:
    Painter(render::DrawCache& cache, const std::filesystem::path& fontFile)
        : cache(cache),
          fontFile(fontFile),
          plain(cache.Program("shape")),
          pictures(cache.Program("sprite")),
          lettering(cache.Program("text")) {}

    bool Ready() const { return plain != nullptr && pictures != nullptr && lettering != nullptr; }

    void OnScreen(const std::vector<UiDrawCommand>& commands, const glm::ivec2 size) {
        render::QuadBatch& batch = cache.Batch();
        // Pixels from the lower-left corner, as the canvases lay themselves out.
        batch.Begin(glm::ortho(0.0F, static_cast<float>(size.x), 0.0F, static_cast<float>(size.y),
                               -1.0F, 1.0F));
        std::optional<std::array<int, 4>> scissor;
        glDisable(GL_SCISSOR_TEST);
        for (const UiDrawCommand& command : commands) {
            std::optional<std::array<int, 4>> wanted;
            if (const std::optional<UiRect> shownPart = ShownPart(command)) {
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
            Paint(command, static_cast<float>(size.y), std::nullopt);
        }
        batch.Flush();
        glDisable(GL_SCISSOR_TEST);
    }

    void InWorld(const std::vector<UiDrawCommand>& commands, const glm::mat4& toWorld,
                 const float planeHeight) {
        planeToWorld = toWorld;
        for (const UiDrawCommand& command : commands) {
            Paint(command, planeHeight, ShownPart(command));
        }
    }

private:
    static std::optional<UiRect> ShownPart(const UiDrawCommand& command) {
        std::optional<UiRect> shownPart = command.Clip;
        if (command.Type == UiDrawCommand::Kind::Text &&
            command.Overflow == HorizontalOverflow::Clip) {
            shownPart = shownPart.has_value() ? shownPart->Intersect(command.ScreenRect)
                                              : command.ScreenRect;
        }
        return shownPart;
    }

    void Quad(const render::ShaderProgram& program, const unsigned texture, UiRect rect,
              const std::array<std::uint8_t, 4> tint, glm::vec2 uvMin, glm::vec2 uvMax,
              const std::optional<UiRect>& clip) {
        if (!ClipQuad(rect, uvMin, uvMax, clip)) {
            return;
        }
        std::array<glm::vec3, 4> corners = Corners(rect);
        for (glm::vec3& corner : corners) {
            corner = glm::vec3(planeToWorld * glm::vec4(corner, 1.0F));
        }
        cache.Batch().AddQuad(program, texture, nullptr, corners, tint, uvMin, uvMax);
    }

    // `height`: of the space the record's rectangles are in, which texts are placed from the top
    // of; `clip`: what the quads are cut to themselves.
    void Paint(const UiDrawCommand& command, const float height,
               const std::optional<UiRect>& clip) {
        const std::array<std::uint8_t, 4> tint = render::ToBytes(command.Tint);
        switch (command.Type) {
            case UiDrawCommand::Kind::Rect:
                Quad(*plain, 0, command.ScreenRect, tint, {0.0F, 0.0F}, {1.0F, 1.0F}, clip);
                break;
            case UiDrawCommand::Kind::Sprite: {
                const render::TextureInfo texture = cache.SpriteTexture(command.SpritePath);
                if (texture.Texture != 0) {
                    const auto [uvMin, uvMax] = render::UvCorners(texture, command.UvRect);
                    Quad(*pictures, texture.Texture, command.ScreenRect, tint, uvMin, uvMax, clip);
                }
                break;
            }
            case UiDrawCommand::Kind::Text: {
                const int pixels =
                    std::max(1, static_cast<int>(std::lround(command.FontSizePixels)));
                const render::TextLayout& layout =
                    cache.Text(fontFile, pixels, command.Text, TtfStyle(command.Style));
                if (!layout.Drawn()) {
                    break;
                }
                const int rows = static_cast<int>(std::lround(height));
                const TopDownRect placed =
                    PlaceText(ToTopDown(command.ScreenRect, rows), layout.Size, command.Alignment,
                              command.Overflow);
                const glm::vec2 upperLeft{placed.x, height - placed.y};
                for (const render::GlyphQuad& glyph : layout.Glyphs) {
                    const UiRect box{{upperLeft.x + glyph.Min.x, upperLeft.y - glyph.Max.y},
                                     glyph.Max - glyph.Min};
                    Quad(*lettering, glyph.Page, box, tint, glyph.UvMin, glyph.UvMax, clip);
                }
                break;
            }
        }
    }

    render::DrawCache& cache;
    const std::filesystem::path& fontFile;
    const render::ShaderProgram* plain;
    const render::ShaderProgram* pictures;
    const render::ShaderProgram* lettering;
    glm::mat4 planeToWorld{1.0F};
};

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
    // One search of the scenes for all three passes: it runs every frame, drawn or not.
    const std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
    for (Canvas* canvas : canvases) {
        canvas->SetScreenSize(glm::vec2(screenPixels));
    }
    for (Canvas* canvas : ShownRootCanvases(canvases, false)) {
        canvas->UpdateLayout();
    }
    ShowWorldCanvases(ShownRootCanvases(canvases, true));
}

void UiOverlay::MeasureWith(render::DrawCache& cache) {
    if (measuring == &cache) {
        return;
    }
    // Texts fit and carets sit by the font this overlay draws with, at the pixel size it draws
    // at.
    measuring = &cache;
    const auto pixelsOf = [](const float fontPixels) {
        return std::max(1, static_cast<int>(std::lround(fontPixels)));
    };
    SetTextMeasure(
        {[drawn = &cache, file = fontFile, pixelsOf](
             const std::string_view text, const float fontPixels, const FontStyle style) {
             // The atlas's advances, which the drawer places glyphs by.
             const int width = drawn->TextWidth(file, pixelsOf(fontPixels), text, TtfStyle(style));
             return width > 0 ? static_cast<float>(width) : EstimateTextWidth(text, fontPixels);
         },
         [drawn = &cache, file = fontFile, pixelsOf](const float fontPixels) {
             TTF_Font* opened = drawn->Font(file, pixelsOf(fontPixels));
             return opened != nullptr ? static_cast<float>(TTF_FontLineSkip(opened))
                                      : EstimateLineHeight(fontPixels);
         }});
}

// The camera a world-space canvas is drawn and hit by: its own, else the main one.
const render::Camera* UiOverlay::CameraOf(const Canvas& canvas) {
    if (const GameObject* named = canvas.WorldCamera.Get()) {
        const auto* camera = named->GetComponent<render::Camera>();
        return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
    }
    return render::Camera::Main();
}

void UiOverlay::ShowWorldCanvases(const std::vector<Canvas*>& worldCanvases) {
    for (Canvas* canvas : worldCanvases) {
        canvas->UpdateLayout();
        const render::Camera* camera = CameraOf(*canvas);
        // A camera that draws into a picture is not looked through by pointers.
        if (camera == nullptr || !camera->TargetTexture.empty() ||
            !canvas->GetGameObject().InLayerMask(camera->CullingMask)) {
            canvas->ClearWorldView();
            continue;
        }
        const Rect pixels = camera->PixelRect();
        canvas->SetWorldView(
            camera->ProjectionMatrix(camera->Aspect()) * camera->ViewMatrix(),
            {pixels.Position.x, pixels.Position.y, pixels.Width(), pixels.Height()});
    }
}

void UiOverlay::DrawInCamera(const render::Camera& camera, render::DrawContext& context) {
    std::vector<Canvas*> canvases = FindWorldCanvases();
    std::erase_if(canvases, [&](const Canvas* canvas) {
        return CameraOf(*canvas) != &camera ||
               !canvas->GetGameObject().InLayerMask(camera.CullingMask);
    });
    if (canvases.empty()) {
        return;
    }
    MeasureWith(context.Cache());
    Painter painter(context.Cache(), fontFile);
    if (!painter.Ready()) {
        return;
    }
    for (Canvas* canvas : canvases) {
        std::vector<UiDrawCommand> commands;
        canvas->CollectDrawCommands(commands);
        painter.InWorld(commands, canvas->PlaneToWorld(), canvas->ScreenSize().y);
    }
}

void UiOverlay::DrawOverlay(render::RenderTarget& target) {
    MeasureWith(target.Cache());
    const glm::ivec2 size = target.Size();
    SetUiScreenSize(glm::vec2(size));
    ShowWorldCanvases(FindWorldCanvases());
    Painter painter(target.Cache(), fontFile);
    if (painter.Ready()) {
        painter.OnScreen(CollectUiDrawCommands(), size);
    }
}

}  // namespace engine::ui
