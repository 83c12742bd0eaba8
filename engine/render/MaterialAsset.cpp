/*
 * Turns material data into live Material objects. The reflection blocks give the names under which
 * content supplies each field; Load asks the catalogue for that data and passes it to Make, which
 * copies shader and properties into a fresh Material. Nothing is cached here, so two loads of one
 * name give two separate materials.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/content/AssetCatalogue.h"

namespace engine::render {

PIM_REFLECT(MaterialAsset::ColorEntry, "engine.render.MaterialAsset.ColorEntry",
            .Field("Name", &MaterialAsset::ColorEntry::Name)
                .Field("Value", &MaterialAsset::ColorEntry::Value));
PIM_REFLECT(MaterialAsset::FloatEntry, "engine.render.MaterialAsset.FloatEntry",
            .Field("Name", &MaterialAsset::FloatEntry::Name)
                .Field("Value", &MaterialAsset::FloatEntry::Value));
PIM_REFLECT(MaterialAsset::TextureEntry, "engine.render.MaterialAsset.TextureEntry",
            .Field("Name", &MaterialAsset::TextureEntry::Name)
                .Field("Value", &MaterialAsset::TextureEntry::Value)
                .Tooltip("an image under the content folder"));
PIM_REFLECT(MaterialAsset::FloatArrayEntry, "engine.render.MaterialAsset.FloatArrayEntry",
            .Field("Name", &MaterialAsset::FloatArrayEntry::Name)
                .Field("Value", &MaterialAsset::FloatArrayEntry::Value));
PIM_REFLECT(MaterialAsset::ColorArrayEntry, "engine.render.MaterialAsset.ColorArrayEntry",
            .Field("Name", &MaterialAsset::ColorArrayEntry::Name)
                .Field("Value", &MaterialAsset::ColorArrayEntry::Value));
// These strings match the keys of the JSON form, so renaming one also means changing the content
// that uses it.
PIM_REFLECT(MaterialAsset, "engine.render.MaterialAsset",
            .Field("Shader", &MaterialAsset::Shader)
                .Tooltip("empty for the renderer's own")
                .Field("Colors", &MaterialAsset::Colors)
                .Field("Floats", &MaterialAsset::Floats)
                .Field("Textures", &MaterialAsset::Textures)
                .Field("FloatArrays", &MaterialAsset::FloatArrays)
                .Field("ColorArrays", &MaterialAsset::ColorArrays));

std::shared_ptr<Material> MaterialAsset::Make(std::string name) const {
    auto material = std::make_shared<Material>(std::move(name));
    material->SetShader(Shader);
    // The lists share one set of names and each setter replaces what is there, so this order
    // decides clashes: "_Tint" in both Colors and Floats ends as the float, and a second "_Tint"
    // in Colors beats the first.
    for (const ColorEntry& entry : Colors) {
        material->SetColor(entry.Name, entry.Value);
    }
    for (const FloatEntry& entry : Floats) {
        material->SetFloat(entry.Name, entry.Value);
    }
    for (const TextureEntry& entry : Textures) {
        material->SetTexture(entry.Name, entry.Value);
    }
    for (const FloatArrayEntry& entry : FloatArrays) {
        material->SetFloatArray(entry.Name, entry.Value);
    }
    for (const ColorArrayEntry& entry : ColorArrays) {
        material->SetColorArray(entry.Name, entry.Value);
    }
    return material;
}

std::shared_ptr<Material> MaterialAsset::Load(const AssetCatalogue& catalogue,
                                              const std::string_view name) {
    // An empty optional becomes a null pointer below, so callers must test the result before using
    // it.
    const std::optional<MaterialAsset> asset = catalogue.LoadData<MaterialAsset>(name);
    return asset ? asset->Make(std::string(name)) : nullptr;
}

}  // namespace engine::render
