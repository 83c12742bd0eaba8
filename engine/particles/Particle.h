#pragma once

#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"

namespace engine::particles {

// One live particle, as a particle system holds it and hands it out (ParticleSystem::Particles).
// Position and velocity are in the system's simulation space: the emitter's local space or world
// space (ParticleSystem::SimulationToWorld converts). Code may change any member; the system
// picks the changes up at its next step, which removes a particle whose Age is at or past its
// Lifetime.
struct Particle {
    glm::vec3 Position{0.0f};
    // Units per second.
    glm::vec3 Velocity{0.0f};
    // Seconds since the particle was emitted.
    float Age = 0.0f;
    // Seconds it lives in all.
    float Lifetime = 1.0f;
    // Edge of its square at birth, world units; the size over lifetime multiplies it.
    float Size = 1.0f;
    // Degrees, counter-clockwise on screen about the view axis.
    float Rotation = 0.0f;
    // Colour at birth; the colour over lifetime multiplies it.
    engine::Color Color = engine::Color::White();

    // Age over lifetime, 0 at birth and 1 at death (0 for a lifetime of zero or less).
    float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 0.0f; }
};

}  // namespace engine::particles
