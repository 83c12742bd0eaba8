/*
 * Draws the mesh of the MeshFilter on the same object, with one material per sub-mesh. Material 0
 * lives in the base renderer; rest holds the others, so list index i is rest[i - 1], and restOwned
 * marks which of those are already this renderer's own copies. SetSharedMaterials and
 * SetMaterialColors both end in ApplyColors, so materials and colours can arrive in either order.
 * Draw picks materials through SubMeshMaterial, and IsOpaque chooses between mesh order with depth
 * writes and back-to-front order without.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <span>
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"

namespace engine::render {

PIM_REFLECT(MeshRenderer::MaterialColor, "engine.render.MeshRenderer.MaterialColor",
            .Field("Name", &MeshRenderer::MaterialColor::Name)
                .Field("Value", &MeshRenderer::MaterialColor::Value)
                .Field("Material", &MeshRenderer::MaterialColor::Material)
                .Tooltip("the material's place in the list, or -1 for all"));

PIM_REFLECT(MeshRenderer, "engine.render.MeshRenderer",
            .Base<Renderer>()
                .Property("Materials", &MeshRenderer::MaterialNames,
                          &MeshRenderer::SetMaterialNames)
                .Tooltip("material data assets, one per sub-mesh")
                .Property("MaterialColors", &MeshRenderer::MaterialColors,
                          &MeshRenderer::SetMaterialColors)
                .Tooltip("colour properties of this renderer's own copies")
                .Field("CullBackFaces", &MeshRenderer::CullBackFaces)
                .Tooltip("draw only the faces turned towards the camera (closed models)"));

// An empty slot 0 still counts when rest has entries: {null, a} gives 2, so later materials keep
// their positions.
int MeshRenderer::MaterialCount() const {
    return rest.empty() && !SharedMaterial() ? 0 : 1 + static_cast<int>(rest.size());
}

std::vector<std::shared_ptr<render::Material>> MeshRenderer::SharedMaterials() const {
    std::vector<std::shared_ptr<render::Material>> list;
    if (MaterialCount() > 0) {
        list.push_back(SharedMaterial());
        list.insert(list.end(), rest.begin(), rest.end());
    }
    return list;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> shared) {
    SetSharedMaterial(shared.empty() ? nullptr : shared.front());
    rest.assign(shared.size() > 1 ? shared.begin() + 1 : shared.end(), shared.end());
    // The flags must match rest in length, and start false because the new materials may be shared
    // with other renderers.
    restOwned.assign(rest.size(), false);
    ApplyColors();
}

// Replaces each shared material in rest with a private copy the first time, then gives the same
// copies on later calls. The returned pointers do not keep the materials alive, and an empty slot
// gives null.
std::vector<render::Material*> MeshRenderer::Materials() {
    std::vector<render::Material*> own;
    if (MaterialCount() == 0) {
        return own;
    }
    own.push_back(SharedMaterial() ? &Material() : nullptr);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] && !restOwned[i]) {
            rest[i] = std::make_shared<render::Material>(*rest[i]);
            // Copying a material that is already an instance keeps a single suffix.
            if (rest[i]->Name().find(" (Instance)") == std::string::npos) {
                rest[i]->SetName(rest[i]->Name() + " (Instance)");
            }
        }
        restOwned[i] = rest[i] != nullptr;
        own.push_back(rest[i].get());
    }
    return own;
}

const render::Material* MeshRenderer::SubMeshMaterial(const int subMesh) const {
    const int count = MaterialCount();
    if (count == 0) {
        return nullptr;
    }
    // Sub-meshes beyond the list reuse the last material: with two materials, sub-mesh 5 clamps to
    // 1 and reads rest[0]. An empty slot still gives null.
    const int index = std::clamp(subMesh, 0, count - 1);
    return index == 0 ? SharedMaterial().get() : rest[static_cast<std::size_t>(index - 1)].get();
}

engine::Color MeshRenderer::SubMeshTint(const int subMesh) const {
    const render::Material* material = SubMeshMaterial(subMesh);
    if (material == nullptr) {
        return Color;
    }
    // A property the material lacks reads as white, so one formula serves whichever of these names
    // it uses.
    return Color * material->MainColor() * material->GetColor("_Color") *
           material->GetColor("_Tint");
}

void MeshRenderer::SetMaterialNames(std::vector<std::string> names) {
    materialNames = std::move(names);
    std::vector<std::shared_ptr<render::Material>> loaded;
    const Content* content = Content::HasCurrent() ? &Content::Current() : nullptr;
    for (const std::string& name : materialNames) {
        std::shared_ptr<render::Material> material;
        if (content == nullptr) {
            Log::Warning("MeshRenderer: material '" + name + "': no content to read it from", this);
        } else if (content->Catalogue().FindFile(AssetKind::Data, name) == nullptr) {
            Log::Warning("MeshRenderer: no material '" + name + "'", this);
        } else {
            material = MaterialAsset::Load(content->Catalogue(), name);
        }
        // A failed name still adds a null, or the materials after it would slide onto the wrong
        // sub-mesh.
        loaded.push_back(std::move(material));
    }
    SetSharedMaterials(std::move(loaded));
}

void MeshRenderer::SetMaterialColors(std::vector<MaterialColor> entries) {
    colors = std::move(entries);
    ApplyColors();
}

void MeshRenderer::ApplyColors() {
    // Stopping here leaves the materials shared, as Materials() would copy them for nothing.
    if (colors.empty()) {
        return;
    }
    const std::vector<render::Material*> own = Materials();
    for (std::size_t i = 0; i < own.size(); ++i) {
        // Entries run in order, so a later one wins for the same name and material. Material -1
        // reaches every filled slot, 1 just own[1], and a number past the list none.
        for (const MaterialColor& entry : colors) {
            if (own[i] != nullptr &&
                (entry.Material < 0 || entry.Material == static_cast<int>(i))) {
                own[i]->SetColor(entry.Name, entry.Value);
            }
        }
    }
}

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (filter == nullptr || filter->Mesh().Vertices.empty()) {
        return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    }
    const std::vector<glm::vec3>& vertices = filter->Mesh().Vertices;
    const glm::vec3 first(toWorld * glm::vec4(vertices.front(), 1.0f));
    Bounds bounds = Bounds::FromMinMax(first, first);
    // Each vertex is moved, not the corners of the local box, which would give a looser fit on a
    // turned object.
    for (const glm::vec3& vertex : vertices) {
        bounds.Encapsulate(glm::vec3(toWorld * glm::vec4(vertex, 1.0f)));
    }
    return bounds;
}

bool MeshRenderer::IsOpaque() const {
    // At least one pass, so a renderer without materials is judged by its own Color. A single
    // translucent material makes the whole renderer translucent.
    const int count = std::max(MaterialCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (SubMeshTint(i).A < 1.0f) {
            return false;
        }
    }
    return true;
}

// 1. Every whole triangle in range, with its sub-mesh and its mean depth along the view.
// 2. A translucent renderer orders them farthest first (equal depths keep the mesh's order); an
//    opaque one keeps the mesh's order, since the depth test decides what shows.
// 3. Consecutive triangles of one sub-mesh go out as one mesh draw with that sub-mesh's material.
void MeshRenderer::Draw(DrawContext& context) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr) {
        return;
    }
    const render::Mesh& mesh = filter->Mesh();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const bool opaque = IsOpaque();
    // The view direction in the object's space, so depths need no vertex moved into the world.
    const glm::vec3 forward =
        glm::transpose(glm::mat3(toWorld)) * context.GetCamera().GetTransform().Forward();
    // Depth, sub-mesh, and where the triple starts in mesh.Triangles.
    std::vector<std::tuple<float, int, int>> triangles;
    const int count = static_cast<int>(mesh.Vertices.size());
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::span<const int> indices = mesh.SubMeshTriangles(subMesh);
        // Turns positions within the run into positions in the whole array: with sizes {6, 3}, the
        // triangle at i = 0 of sub-mesh 1 is stored as 6.
        const int offset = static_cast<int>(indices.data() - mesh.Triangles.data());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            float depth = 0.0f;
            bool inside = true;
            for (std::size_t k = 0; k < 3 && inside; ++k) {
                const int index = indices[i + k];
                inside = index >= 0 && index < count;
                if (inside && !opaque) {
                    // The sum of three corners sorts the same as their mean, and leaving out the
                    // object's translation shifts each depth equally. Opaque triangles skip the
                    // work and keep 0.
                    depth += glm::dot(mesh.Vertices[static_cast<std::size_t>(index)], forward);
                }
            }
            if (inside) {
                triangles.emplace_back(depth, subMesh, offset + static_cast<int>(i));
            }
        }
    }
    if (!opaque) {
        std::stable_sort(triangles.begin(), triangles.end(), [](const auto& a, const auto& b) {
            return std::get<0>(a) > std::get<0>(b);
        });
    }
    // Sorting can interleave sub-meshes: an order of 0, 0, 1, 0 makes three draws, because joining
    // the last triangle to the first two would break the depth order. The inner loop moves run on,
    // so the outer one has no step.
    for (std::size_t run = 0; run < triangles.size();) {
        const int subMesh = std::get<1>(triangles[run]);
        ordered.clear();
        for (; run < triangles.size() && std::get<1>(triangles[run]) == subMesh; ++run) {
            const int first = std::get<2>(triangles[run]);
            for (int k = 0; k < 3; ++k) {
                ordered.push_back(mesh.Triangles[static_cast<std::size_t>(first + k)]);
            }
        }
        const render::Material* material = SubMeshMaterial(subMesh);
        MeshDraw draw;
        draw.LocalToWorld = toWorld;
        draw.Positions = mesh.Vertices;
        draw.Colors = mesh.Colors;
        draw.Normals = mesh.Normals;
        draw.Uvs = mesh.Uvs;
        draw.Indices = ordered;
        draw.Tint = material != nullptr ? Color * material->MainColor() : Color;
        // Translucent triangles must not hide what is drawn behind them later, so they write no
        // depth.
        draw.WritesDepth = opaque;
        draw.CullsBackFaces = CullBackFaces;
        context.DrawMesh(draw, material);
    }
}

}  // namespace engine::render
