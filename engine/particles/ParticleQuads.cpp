/*
 * Turns live particles into triangles in two steps: BuildParticleQuads makes a world-space square
 * of each, and ParticleQuadMesh::Build spreads the squares along a camera's axes. The quads do not
 * depend on the camera, so one list can serve several views.
 */
#include "engine/particles/ParticleQuads.h"

#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/particles/ParticleSystem.h"

namespace engine::particles {

void BuildParticleQuads(const ParticleSystem& system, std::vector<ParticleQuad>& out) {
    out.clear();
    const std::span<const Particle> particles = system.Particles();
    out.reserve(particles.size());
    const glm::mat4 toWorld = system.SimulationToWorld();
    for (const Particle& particle : particles) {
        // The matrix moves only the centre; its scale does not reach the size.
        out.push_back({glm::vec3(toWorld * glm::vec4(particle.Position, 1.0f)),
                       system.SizeOf(particle), particle.Rotation, system.ColorOf(particle)});
    }
}

void ParticleQuadMesh::Build(const std::span<const ParticleQuad> quads, const glm::vec3& right,
                             const glm::vec3& up) {
    points.clear();
    indices.clear();
    colors.clear();
    points.reserve(quads.size() * 4);
    indices.reserve(quads.size() * 6);
    colors.reserve(quads.size() * 4);
    static constexpr std::array<glm::vec2, 4> CORNERS{
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    for (const ParticleQuad& quad : quads) {
        const float angle = glm::radians(quad.Rotation);
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        const int first = static_cast<int>(points.size());
        for (const glm::vec2& corner : CORNERS) {
            // At 90 degrees the lower-right corner (0.5, -0.5) becomes (0.5, 0.5), the upper
            // right: counter-clockwise.
            const glm::vec2 turned{corner.x * cosine - corner.y * sine,
                                   corner.x * sine + corner.y * cosine};
            points.push_back(quad.Center + (right * turned.x + up * turned.y) * quad.Size);
            colors.push_back(quad.Color);
        }
        // Corners 0 and 2 are shared; the second quad, with `first` 4, gives 4, 5, 6 and 4, 6, 7.
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(first + corner);
        }
    }
}

}  // namespace engine::particles
