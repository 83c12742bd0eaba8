#pragma once

// The value records a particle system's settings are made of. Each is a plain struct with its own
// registration, so content writes it as an object of its fields.

#include <glm/vec3.hpp>

#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class RandomGenerator;
}

namespace engine::particles {

// A number picked anew for each particle, uniformly between Min and Max (both included); equal
// ends make it a constant. A pick always draws from the generator, so making one range constant
// leaves the picks of the others as they were.
struct RandomRange {
    float Min = 0.0f;
    float Max = 0.0f;

    static RandomRange Constant(const float value) { return {value, value}; }
    float Pick(RandomGenerator& random) const;

    PIM_REFLECTABLE(RandomRange);
};

// A colour picked for each particle: one random point on the straight line from Min to Max (all
// four channels move together); equal ends make it a constant.
struct RandomColor {
    engine::Color Min = engine::Color::White();
    engine::Color Max = engine::Color::White();

    static RandomColor Constant(const engine::Color& color) { return {color, color}; }
    engine::Color Pick(RandomGenerator& random) const;

    PIM_REFLECTABLE(RandomColor);
};

// Count particles emitted at once, Time seconds into each cycle of the system's duration.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 0;

    PIM_REFLECTABLE(ParticleBurst);
};

// One key of a colour over lifetime: the colour at Time (0 at birth, 1 at death).
struct ParticleColorKey {
    float Time = 0.0f;
    engine::Color Color = engine::Color::White();

    PIM_REFLECTABLE(ParticleColorKey);
};

// Where new particles appear and which way they leave, in the emitter's local space.
enum class EmitterShapeKind {
    Point,   // at the origin, in a uniformly random direction
    Sphere,  // uniformly inside Radius, outwards from the centre
    Cone,    // on a disc of Radius across local y, within Angle of local +y
    Box,     // uniformly inside BoxSize centred on the origin, along local +y
};

struct EmitterShape {
    EmitterShapeKind Kind = EmitterShapeKind::Cone;
    // Sphere and cone: local units.
    float Radius = 0.0f;
    // Cone: half the opening, degrees from the axis (0..90).
    float Angle = 25.0f;
    // Box: full edges, local units.
    glm::vec3 BoxSize{1.0f};

    PIM_REFLECTABLE(EmitterShape);
};

// Where particles live once emitted. Local: they move with the emitter (a flame on a jetpack).
// World: they stay where they were emitted when the emitter moves on (a trail).
enum class SimulationSpace { Local, World };

// What Stop does to the particles already out.
enum class StopBehavior {
    StopEmitting,          // they live out their lifetimes
    StopEmittingAndClear,  // they go at once
};

// Whether a call on a particle system also reaches the systems on the objects below it.
enum class ParticleChildren { Exclude, Include };

}  // namespace engine::particles
