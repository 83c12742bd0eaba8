/*
 * Stores drawing properties by name in one map whose values are a variant of the allowed kinds.
 * The typed setters go through Set and the typed getters through Find, which gives null both for a
 * missing name and for a value of another kind. Getters return copies, so changing a result leaves
 * the material as it was.
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine::render {

Material::Material(std::string name) : name(std::move(name)) {}

// True for a value of whatever kind, so a typed getter can still give its fallback after this.
bool Material::HasProperty(const std::string_view property) const {
    return properties.find(property) != properties.end();
}

// Assigning to the found variant may change its kind: after SetColor("Color", c),
// SetFloat("Color", 0.5f) leaves a float there, and GetColor gives its fallback.
void Material::Set(const std::string_view property, Property value) {
    if (const auto found = properties.find(property); found != properties.end()) {
        found->second = std::move(value);
    } else {
        properties.emplace(std::string(property), std::move(value));
    }
}

void Material::SetColor(const std::string_view property, const Color& value) {
    Set(property, value);
}

Color Material::GetColor(const std::string_view property, const Color& fallback) const {
    const Color* value = Find<Color>(property);
    return value != nullptr ? *value : fallback;
}

void Material::SetFloat(const std::string_view property, const float value) {
    Set(property, value);
}

float Material::GetFloat(const std::string_view property, const float fallback) const {
    const float* value = Find<float>(property);
    return value != nullptr ? *value : fallback;
}

void Material::SetTexture(const std::string_view property, std::string path) {
    Set(property, TexturePath{std::move(path)});
}

std::string Material::GetTexture(const std::string_view property) const {
    const TexturePath* value = Find<TexturePath>(property);
    return value != nullptr ? value->Path : std::string();
}

void Material::SetFloatArray(const std::string_view property, std::vector<float> values) {
    Set(property, std::move(values));
}

// An empty result can mean unset, another kind, or an array that was set empty.
std::vector<float> Material::GetFloatArray(const std::string_view property) const {
    const auto* value = Find<std::vector<float>>(property);
    return value != nullptr ? *value : std::vector<float>();
}

void Material::SetColorArray(const std::string_view property, std::vector<Color> values) {
    Set(property, std::move(values));
}

std::vector<Color> Material::GetColorArray(const std::string_view property) const {
    const auto* value = Find<std::vector<Color>>(property);
    return value != nullptr ? *value : std::vector<Color>();
}

}  // namespace engine::render
