/*
 * Shows one face out of a set of texture sheets by changing the texture and the scale and offset
 * of one material. Start, Update and the numbered SetExpression lead to the plain SetExpression,
 * which brings the number into range, finds sheet and cell and writes them to the material. The
 * material pointers are fetched once and shared by later calls until ReinitializeMaterials empties
 * them.
 */
#include "game/player/FacialExpressions.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace Pim {

// SetExpression is overloaded, so each cast picks the one form that is registered under that name.
PIM_REFLECT(
    FacialExpressions, "Pim.FacialExpressions",
    .Base<Utils::CustomComponent>()
        .Field("Renderer", &FacialExpressions::Renderer)
        .Field("MaterialIndex", &FacialExpressions::MaterialIndex)
        .Field("GridSize", &FacialExpressions::GridSize)
        .Field("Columns", &FacialExpressions::Columns)
        .Field("Rows", &FacialExpressions::Rows)
        .Field("Textures", &FacialExpressions::Textures)
        .Field("CurrentFace", &FacialExpressions::CurrentFace)
        .Method("SetExpression",
                static_cast<void (FacialExpressions::*)()>(&FacialExpressions::SetExpression))
        .Method("SetExpression",
                static_cast<void (FacialExpressions::*)(int)>(&FacialExpressions::SetExpression))
        .Method("ReinitializeMaterials", &FacialExpressions::ReinitializeMaterials));

void FacialExpressions::Start() {
    SetExpression();
}

void FacialExpressions::Update() {
    if (static_cast<int>(std::nearbyint(CurrentFace)) != lastSetExpression) {
        SetExpression();
    }
}

void FacialExpressions::SetExpression(int expression) {
    CurrentFace = static_cast<float>(expression);
    SetExpression();
}

void FacialExpressions::SetExpression() {
    int face = static_cast<int>(std::nearbyint(CurrentFace));
    // Holds the number as asked for, before any reset: 20 with 16 faces is stored as 20 while
    // CurrentFace becomes 15, so the next Update applies once more and then settles.
    lastSetExpression = face;
    engine::render::MeshRenderer* renderer = Renderer.Get();
    if (copies.empty() && renderer != nullptr) {
        copies = renderer->Materials();
    }
    const int perSheet = Columns * Rows;
    const int faceCount = perSheet * static_cast<int>(Textures.size());
    if (face < 0) {
        CurrentFace = 0.0F;
        Warning("CurrentFace negative, resetting to 0");
    } else if (face >= faceCount) {
        CurrentFace = static_cast<float>(faceCount - 1);
        Warning({"CurrentFace too big, resetting to max value", CurrentFace});
    }
    face = static_cast<int>(std::nearbyint(CurrentFace));
    // The test for an empty grid comes first because the division by perSheet depends on it.
    if (perSheet <= 0 || face < 0 || face / perSheet >= static_cast<int>(Textures.size())) {
        Error("Face count too high");
        return;
    }
    if (renderer == nullptr) {
        // Nothing to draw on yet: the face number is kept for when a renderer comes.
        return;
    }
    if (MaterialIndex < 0 || MaterialIndex >= static_cast<int>(copies.size()) ||
        copies[static_cast<std::size_t>(MaterialIndex)] == nullptr) {
        Warning({"No material at MaterialIndex", MaterialIndex});
        return;
    }
    engine::render::Material& material = *copies[static_cast<std::size_t>(MaterialIndex)];
    const int cell = face % perSheet;
    material.SetTexture(engine::render::Material::MAIN_TEXTURE,
                        Textures[static_cast<std::size_t>(face / perSheet)]);
    // With a 2 x 8 grid and GridSize (0.5, 0.125), face 21 is cell 5 of the second sheet: column
    // 1, row 2, offset (0.5, 1 - 3 x 0.125 = 0.625). Rows count from the top, the offset from the
    // bottom.
    material.SetFloatArray(SCALE_OFFSET,
                           {GridSize.x, GridSize.y, static_cast<float>(cell % Columns) * GridSize.x,
                            1.0F - static_cast<float>(cell / Columns + 1) * GridSize.y});
}

}  // namespace Pim
