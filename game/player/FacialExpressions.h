#pragma once

// FacialExpressions: a robot's face from sheets of faces. Each sheet is a grid of Columns x Rows
// faces, numbered left to right, top to bottom, sheet after sheet; CurrentFace (animatable; the
// nearest whole number, halves to the even one) picks one. When it starts, and whenever
// CurrentFace differs from the face last applied, the renderer's own copy of material
// MaterialIndex gets the face's sheet as its MainTexture and, as "MainTextureScaleOffset", the
// grid cell: scale GridSize and offset ((cell mod Columns) x GridSize.x, 1 - (cell / Columns + 1)
// x GridSize.y).
//
// A negative face is reset to 0 ("CurrentFace negative, resetting to 0"), one past the last face
// to the last ("CurrentFace too big, resetting to max value"); a sheet that is not in Textures is
// an error ("Face count too high") and nothing is applied. Without a Renderer only the number is
// kept; a renderer without material MaterialIndex is reported.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class FacialExpressions : public Utils::CustomComponent {
public:
    static constexpr std::string_view SCALE_OFFSET = "MainTextureScaleOffset";

    engine::Ref<engine::render::MeshRenderer> Renderer;
    int MaterialIndex = 0;
    glm::vec2 GridSize{0.5F, 0.125F};
    int Columns = 2;
    int Rows = 8;
    // Texture paths of the face sheets.
    std::vector<std::string> Textures;
    float CurrentFace = 0.0F;

    // Applies CurrentFace.
    void SetExpression();
    void SetExpression(int expression);
    // Forgets the material copies (after the renderer changed).
    void ReinitializeMaterials() { copies.clear(); }

    static void Reflect(engine::TypeBuilder<FacialExpressions>& type);

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::render::Material*> copies;
    int lastSetExpression = 0;
};

}  // namespace Pim
