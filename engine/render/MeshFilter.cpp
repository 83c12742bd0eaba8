/*
 * Registers the filter's properties and loads its mesh from an OBJ file. SetModel empties the mesh
 * first and moves the file's arrays in only after a good read. The other properties write straight
 * into that same mesh, so they have to be set after Model to survive.
 */
#include "engine/render/MeshFilter.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/ObjReader.h"

namespace engine::render {

PIM_REFLECT(MeshFilter, "engine.render.MeshFilter",
            .Property("Model", &MeshFilter::Model, &MeshFilter::SetModel)
                .Tooltip("an OBJ file under the content folder, or none for the arrays")
                .Property("Vertices", &MeshFilter::Vertices, &MeshFilter::SetVertices)
                .Tooltip("local units")
                .Property("Normals", &MeshFilter::Normals, &MeshFilter::SetNormals)
                .Tooltip("one per vertex, or none")
                .Property("Uvs", &MeshFilter::Uvs, &MeshFilter::SetUvs)
                .Tooltip("one per vertex, or none")
                .Property("Colors", &MeshFilter::Colors, &MeshFilter::SetColors)
                .Tooltip("one per vertex, or none for white")
                .Property("Triangles", &MeshFilter::Triangles, &MeshFilter::SetTriangles)
                .Tooltip("vertex indices, three per triangle")
                .Property("SubMeshes", &MeshFilter::SubMeshes, &MeshFilter::SetSubMeshes)
                .Tooltip("indices of each sub-mesh in order, or none for one"));

bool MeshFilter::SetModel(std::string path) {
    model = std::move(path);
    // Clearing before the checks means that a failure below leaves no mesh, not the previous
    // model's; the path in model is kept even then.
    mesh.Clear();
    if (model.empty()) {
        return true;
    }
    // Current is asked for only once HasCurrent says there is a service.
    const Content* content = Content::HasCurrent() ? &Content::Current() : nullptr;
    if (content == nullptr) {
        Log::Warning("MeshFilter: " + model + ": no content to read it from", this);
        return false;
    }
    ObjModel read = ReadObjFile(content->Catalogue().Root(), model);
    if (!read.Ok()) {
        Log::Warning("MeshFilter: " + read.Error, this);
        return false;
    }
    mesh = std::move(read.Mesh);
    return true;
}

}  // namespace engine::render
