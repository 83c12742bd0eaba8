#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::render {

// What reading a Wavefront OBJ model gave: the mesh, or an error that says what is wrong and
// where ("line 12: ..."), with an empty mesh.
//
// The mesh has a vertex for each distinct corner (position, uv and normal indices) the faces use,
// in the order the faces first use them; polygons are split into fans from their first corner.
// Faces before any `usemtl` make the first sub-mesh, then each `usemtl` name has one, in the order
// the names first appear (SubMeshNames); sub-meshes without faces are left out. Normals are the
// file's when every corner has one, else computed from the faces; uvs are the file's (0, 0 for a
// corner without one), none when no corner has one. Vertex colours, lines, points, groups and
// material libraries are not read (no file other than the model itself is ever opened).
struct ObjModel {
    render::Mesh Mesh;
    std::vector<std::string> SubMeshNames;
    std::string Error;

    bool Ok() const { return Error.empty(); }
};

// Files larger than this are refused unread.
inline constexpr std::size_t MAX_OBJ_BYTES = std::size_t{16} << 20;

// Reads OBJ text. Refused as a whole: a coordinate that is not a finite number, a position or
// normal of fewer than three numbers, a face with fewer than three corners or a corner not of the
// forms v, v/t, v//n, v/t/n, an index of 0, beyond the elements read so far or too large to be
// one, and text with no face at all.
ObjModel ReadObjText(std::string text);

// Reads the OBJ file at `relative` under `root`. Besides ReadObjText's errors: a path that is
// absolute or leads out of the root (through "..", or a link), a file that is missing, not a
// regular file, or larger than MAX_OBJ_BYTES. The error starts with the relative path.
ObjModel ReadObjFile(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine::render
