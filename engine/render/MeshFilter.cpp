#include "engine/render/MeshFilter.h"

namespace engine::render {

PIM_REFLECT(MeshFilter, "engine.render.MeshFilter",
            .Property("Vertices", &MeshFilter::Vertices, &MeshFilter::SetVertices)
                .Tooltip("local units")
                .Property("Colors", &MeshFilter::Colors, &MeshFilter::SetColors)
                .Tooltip("one per vertex, or none for white")
                .Property("Triangles", &MeshFilter::Triangles, &MeshFilter::SetTriangles)
                .Tooltip("vertex indices, three per triangle"));

}  // namespace engine::render
