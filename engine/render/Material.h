#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math/Color.h"

namespace engine::render {

// A named bag of drawing properties: colours, floats, textures (image paths relative to the
// content root) and float or colour arrays, each under its own name, and the shader program that
// draws with them (Shader; empty takes the renderer's own). Renderers read "Color" as the tint
// that multiplies their own colour; every property whose name is a uniform of the program is
// bound to it by that name (a colour as a vec4, a float, a float[] or vec4[] array, a texture
// as a sampler2D). Setting a property of another kind under a name that is taken replaces it;
// reading a missing name, or one of another kind, gives the fallback.
class Material {
public:
    struct TexturePath {
        std::string Path;
    };
    using Property =
        std::variant<Color, float, TexturePath, std::vector<float>, std::vector<Color>>;

    static constexpr std::string_view COLOR = "Color";
    static constexpr std::string_view MAIN_TEXTURE = "MainTexture";

    explicit Material(std::string name = "Default");

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    // The shader program's name (content/shaders/<name>.vert and .frag), empty for the
    // renderer's default.
    const std::string& Shader() const { return shader; }
    void SetShader(std::string programName) { shader = std::move(programName); }

    // Every property by name, in name order.
    const std::map<std::string, Property, std::less<>>& Properties() const { return properties; }

    bool HasProperty(std::string_view property) const;

    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetTexture(std::string_view property, std::string path);
    std::string GetTexture(std::string_view property) const;  // empty when unset
    void SetFloatArray(std::string_view property, std::vector<float> values);
    std::vector<float> GetFloatArray(std::string_view property) const;
    void SetColorArray(std::string_view property, std::vector<Color> values);
    std::vector<Color> GetColorArray(std::string_view property) const;

    // The main colour ("Color"), white when unset.
    Color MainColor() const { return GetColor(COLOR); }
    void SetMainColor(const Color& value) { SetColor(COLOR, value); }

private:
    template <class T>
    const T* Find(std::string_view property) const {
        const auto found = properties.find(property);
        return found != properties.end() ? std::get_if<T>(&found->second) : nullptr;
    }
    void Set(std::string_view property, Property value);

    std::string name;
    std::string shader;
    std::map<std::string, Property, std::less<>> properties;
};

}  // namespace engine::render
