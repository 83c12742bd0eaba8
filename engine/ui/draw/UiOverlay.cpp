#include "engine/ui/draw/UiOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/DrawCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {
Uint8 Channel(const float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255.0F));
}

// A screen rectangle (lower-left origin, y up) as SDL's (upper-left origin, y down).
SDL_FRect ToSdl(const UiRect& rect, const int targetHeight) {
    return {rect.Min.x, static_cast<float>(targetHeight) - rect.Max().y, rect.Size.x, rect.Size.y};
}

// The text image's place in its rectangle, by the alignment's column and row; a clipped text
// wider than its rectangle starts at the left edge, so its start is what shows.
SDL_FRect PlaceText(const SDL_FRect& box, const glm::ivec2& size, const TextAlignment alignment,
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
    : system(system),
      contentRoot(system.Settings().ContentRoot),
      fontFile(system.Settings().FontFile) {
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
    SDL_Renderer& renderer = target.Renderer();
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
    for (const UiDrawCommand& command : CollectUiDrawCommands()) {
        std::optional<UiRect> shownPart = command.Clip;
        if (command.Type == UiDrawCommand::Kind::Text &&
            command.Overflow == HorizontalOverflow::Clip) {
            shownPart = shownPart.has_value() ? shownPart->Intersect(command.ScreenRect)
                                              : command.ScreenRect;
        }
        if (shownPart.has_value()) {
            const SDL_FRect clip = ToSdl(*shownPart, size.y);
            const SDL_Rect whole{
                static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
            SDL_RenderSetClipRect(&renderer, &whole);
        } else {
            SDL_RenderSetClipRect(&renderer, nullptr);
        }
        const SDL_FRect box = ToSdl(command.ScreenRect, size.y);
        const Color& tint = command.Tint;
        switch (command.Type) {
            case UiDrawCommand::Kind::Rect: {
                SDL_SetRenderDrawColor(&renderer, Channel(tint.R), Channel(tint.G), Channel(tint.B),
                                       Channel(tint.A));
                SDL_RenderFillRectF(&renderer, &box);
                break;
            }
            case UiDrawCommand::Kind::Sprite: {
                const render::TextureInfo texture =
                    target.Cache().Texture(contentRoot / command.SpritePath);
                if (texture.Texture != nullptr) {
                    SDL_SetTextureColorMod(texture.Texture, Channel(tint.R), Channel(tint.G),
                                           Channel(tint.B));
                    SDL_SetTextureAlphaMod(texture.Texture, Channel(tint.A));
                    SDL_RenderCopyF(&renderer, texture.Texture, nullptr, &box);
                }
                break;
            }
            case UiDrawCommand::Kind::Text: {
                const int pixels =
                    std::max(1, static_cast<int>(std::lround(command.FontSizePixels)));
                const render::TextureInfo texture =
                    target.Cache().Text(fontFile, pixels, command.Text);
                if (texture.Texture != nullptr) {
                    SDL_SetTextureColorMod(texture.Texture, Channel(tint.R), Channel(tint.G),
                                           Channel(tint.B));
                    SDL_SetTextureAlphaMod(texture.Texture, Channel(tint.A));
                    const SDL_FRect placed =
                        PlaceText(box, texture.Size, command.Alignment, command.Overflow);
                    SDL_RenderCopyF(&renderer, texture.Texture, nullptr, &placed);
                }
                break;
            }
        }
    }
    SDL_RenderSetClipRect(&renderer, nullptr);
}

}  // namespace engine::ui
