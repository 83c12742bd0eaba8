#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"

namespace engine::render {

// Vertex arrays of a simple model, in the local units of the object that shows it: positions,
// optional colours (one per vertex, else white), and triangles as index triples into them.
class Mesh {
public:
    std::vector<glm::vec3> Vertices;
    std::vector<Color> Colors;
    std::vector<int> Triangles;

    // The smallest box around the vertices (empty at the origin when there are none).
    Bounds LocalBounds() const;
    void Clear();
};

}  // namespace engine::render
