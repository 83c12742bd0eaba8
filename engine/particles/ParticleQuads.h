#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"

namespace engine::particles {

class ParticleSystem;

// One particle as it is drawn: a square facing the camera.
struct ParticleQuad {
    // World space.
    glm::vec3 Center{0.0f};
    // Edge, world units.
    float Size = 1.0f;
    // Degrees, counter-clockwise on screen.
    float Rotation = 0.0f;
    engine::Color Color = engine::Color::White();
};

// The quads of the system's live particles, oldest first, replacing what `out` held: positions
// taken to world space, sizes and colours at each particle's age (ParticleSystem::SizeOf,
// ColorOf). The renderer's tint is not applied.
void BuildParticleQuads(const ParticleSystem& system, std::vector<ParticleQuad>& out);

// The corners and triangles of quads in one list, ready for one triangle draw. Each quad gives
// four points, lower-left, lower-right, upper-right, upper-left before its rotation, spanned
// along the camera's right and up directions (unit vectors, world space), and two triangles.
class ParticleQuadMesh {
public:
    void Build(std::span<const ParticleQuad> quads, const glm::vec3& right, const glm::vec3& up);

    std::span<const glm::vec3> Points() const { return points; }
    std::span<const int> Indices() const { return indices; }
    // One per point.
    std::span<const engine::Color> Colors() const { return colors; }

private:
    std::vector<glm::vec3> points;
    std::vector<int> indices;
    std::vector<engine::Color> colors;
};

}  // namespace engine::particles
