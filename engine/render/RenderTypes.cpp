/*
 * Hands the render module's enums, material entry structs and components to the type registry in
 * one function. Each enum is registered under a full name with its values as text, while the other
 * types are passed as template arguments only. A new render type that content should use has to be
 * added to these lists.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDimmer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine::render {

void RegisterRenderTypes(TypeRegistry& types) {
    // The texts are written out apart from the enumerators: renaming an enumerator leaves its
    // registered text unchanged, and a new one has no text until a pair is added.
    types.RegisterEnum<CameraClear>(
        "engine.render.CameraClear",
        {{"SolidColor", CameraClear::SolidColor}, {"Nothing", CameraClear::Nothing}});
    types.RegisterEnum<CameraProjection>("engine.render.CameraProjection",
                                         {{"Orthographic", CameraProjection::Orthographic},
                                          {"Perspective", CameraProjection::Perspective}});
    types.RegisterEnum<ShapeKind>("engine.render.ShapeKind", {{"Rectangle", ShapeKind::Rectangle},
                                                              {"Circle", ShapeKind::Circle},
                                                              {"Polygon", ShapeKind::Polygon}});
    types.RegisterEnum<TextAlignment>("engine.render.TextAlignment",
                                      {{"Left", TextAlignment::Left},
                                       {"Center", TextAlignment::Center},
                                       {"Right", TextAlignment::Right}});
    types.Register<MaterialAsset::ColorEntry, MaterialAsset::FloatEntry,
                   MaterialAsset::TextureEntry, MaterialAsset::FloatArrayEntry,
                   MaterialAsset::ColorArrayEntry, MaterialAsset, MeshRenderer::MaterialColor>();
    // Renderer is abstract, yet listed too: it declares the Color and SortingOrder fields, and
    // SceneDimmer's reflection names it as its base.
    types.Register<Renderer, Camera, SpriteRenderer, ShapeRenderer, TextRenderer, LineRenderer,
                   MeshFilter, MeshRenderer, SceneDimmer>();
}

}  // namespace engine::render
