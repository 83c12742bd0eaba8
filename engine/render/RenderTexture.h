#pragma once

#include <optional>
#include <string_view>

namespace engine::render {

// A camera draws into a named picture (Camera::TargetTexture); sprites and UI images show it by
// a sprite path of this prefix and the name ("camera:board"), which no image file can have.
inline constexpr std::string_view RENDER_TEXTURE_PREFIX = "camera:";

// The picture's name when `spritePath` names a camera's picture.
inline std::optional<std::string_view> RenderTextureName(const std::string_view spritePath) {
    if (!spritePath.starts_with(RENDER_TEXTURE_PREFIX) ||
        spritePath.size() == RENDER_TEXTURE_PREFIX.size()) {
        return std::nullopt;
    }
    return spritePath.substr(RENDER_TEXTURE_PREFIX.size());
}

}  // namespace engine::render
