#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/math/Bounds.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// Draws the mesh of the MeshFilter on its object through the camera, depth-tested: sub-mesh i
// with material i, or with the last material when there are fewer, through that material's shader
// (the unlit vertex-colour one when it names none) with its properties bound by name. Vertex
// colours are multiplied by the renderer's own Color times the material's main colour; shaders
// such as "mesh_lit" and "matcap" multiply "_Color" and "_Tint" in as well. A renderer whose every
// sub-mesh is opaque draws in the opaque pass and writes depth; otherwise its triangles are
// blended, ordered back to front by their mean depth, so a closed model shows its near faces.
// Nothing without a MeshFilter.
//
// CullBackFaces (off unless content turns it on) draws only the faces turned towards the camera:
// for closed models whose faces wind counter-clockwise about their outward normals, as OBJ files
// and the generated models do, it halves what the rasteriser does and changes nothing seen
// (mirrored objects included). An open mesh seen from behind, or one wound the other way,
// vanishes with it, so it stays off by default.
//
// Materials: a list, whose first entry is the Renderer's one material (SharedMaterial, Material).
// SharedMaterials are the list as given; Materials() gives this renderer copies of its own of
// every entry, as Renderer::Material() does for one.
//
// Content names material data assets in "Materials" (MaterialAsset.h), each read into a new
// material when the field is set, through the current Content service; a name that cannot be
// read leaves its place empty (drawn with no material) and is reported. "MaterialColors" sets
// colour properties (such as "_Tint") on this renderer's own copies of its materials (every one,
// or the one at "Material"), so renderers that share one material asset can each have their own
// tint; they are set again whenever the list changes.
class MeshRenderer final : public Renderer {
public:
    PIM_REFLECTABLE(MeshRenderer);

    bool CullBackFaces = false;

    // A colour property for this renderer's own copy of material `Material` (-1: of all).
    struct MaterialColor {
        std::string Name;
        engine::Color Value = engine::Color::White();
        int Material = -1;
        PIM_REFLECTABLE(MaterialColor);
    };

    int MaterialCount() const;
    std::vector<std::shared_ptr<render::Material>> SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> shared);
    // This renderer's own copies, made on first access (null stays null).
    std::vector<render::Material*> Materials();
    // The material sub-mesh `subMesh` draws with: the own copy once made, else the shared one;
    // the last for an index past the list; null when there is none.
    const render::Material* SubMeshMaterial(int subMesh) const;
    // The sub-mesh's colour before its shader's light: own Color times SubMeshMaterial's colours
    // "Color", "_Color" and "_Tint" (white where one is not set).
    engine::Color SubMeshTint(int subMesh) const;

    const std::vector<std::string>& MaterialNames() const { return materialNames; }
    void SetMaterialNames(std::vector<std::string> names);
    const std::vector<MaterialColor>& MaterialColors() const { return colors; }
    void SetMaterialColors(std::vector<MaterialColor> entries);

    // The box around the mesh's vertices in world space (the object's position when there is no
    // mesh).
    Bounds WorldBounds() const;

    // Every sub-mesh's tint (SubMeshTint) is opaque.
    bool IsOpaque() const override;
    void Draw(DrawContext& context) override;

private:
    void ApplyColors();

    // The entries after the first, which the Renderer base holds.
    std::vector<std::shared_ptr<render::Material>> rest;
    std::vector<bool> restOwned;
    std::vector<std::string> materialNames;
    std::vector<MaterialColor> colors;

    std::vector<int> ordered;
};

}  // namespace engine::render
