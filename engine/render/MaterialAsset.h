#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

namespace engine {
class AssetCatalogue;
}

namespace engine::render {

// A material as content writes it: a data asset (data/materials/<Name>.json, say) that names its
// shader and lists its properties by kind, each entry a name and a value:
//
//   {"Shader": "matcap",
//    "Colors": [{"Name": "_Tint", "Value": "#FFFFFF"}],
//    "Floats": [{"Name": "_Strength", "Value": 0.5}],
//    "Textures": [{"Name": "_MatCap", "Value": "textures/matcap.png"}]}
//
// FloatArrays and ColorArrays take lists as values. A name given twice keeps the last entry, in
// the order of the lists above.
struct MaterialAsset {
    struct ColorEntry {
        std::string Name;
        Color Value = Color::White();
        PIM_REFLECTABLE(ColorEntry);
    };
    struct FloatEntry {
        std::string Name;
        float Value = 0.0f;
        PIM_REFLECTABLE(FloatEntry);
    };
    struct TextureEntry {
        std::string Name;
        std::string Value;
        PIM_REFLECTABLE(TextureEntry);
    };
    struct FloatArrayEntry {
        std::string Name;
        std::vector<float> Value;
        PIM_REFLECTABLE(FloatArrayEntry);
    };
    struct ColorArrayEntry {
        std::string Name;
        std::vector<Color> Value;
        PIM_REFLECTABLE(ColorArrayEntry);
    };

    std::string Shader;
    std::vector<ColorEntry> Colors;
    std::vector<FloatEntry> Floats;
    std::vector<TextureEntry> Textures;
    std::vector<FloatArrayEntry> FloatArrays;
    std::vector<ColorArrayEntry> ColorArrays;

    PIM_REFLECTABLE(MaterialAsset);

    // A new material called `name` with this shader and these properties.
    std::shared_ptr<Material> Make(std::string name) const;

    // The material asset `name` of the catalogue, made into a new material; null when there is
    // no such asset or it cannot be read (reported by the catalogue).
    static std::shared_ptr<Material> Load(const AssetCatalogue& catalogue, std::string_view name);
};

}  // namespace engine::render
