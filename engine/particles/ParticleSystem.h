#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/RandomGenerator.h"
#include "engine/particles/ColorCurve.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Renderer.h"

namespace engine::particles {

// Emits, moves and draws particles: small squares that face the camera.
//
// Emission. While the system emits, it runs through cycles of Duration seconds, emitting
// RateOverTime particles per second spread evenly through time, and each burst's Count at its
// Time into the cycle. A looping system starts the next cycle when one ends (bursts fire again);
// any other stops emitting at the end of its first. Each new particle starts on the Shape with
// the start values picked for it, and is moved for the part of the step after its emission time,
// so a stream stays even whatever the frame rate. While MaxParticles are alive, new ones are
// dropped.
//
// Motion, each step of dt seconds: every particle ages by dt, gains Gravity × dt of velocity,
// loses velocity to Drag (multiplied by e^(−Drag × dt)) and moves by velocity × dt; then those
// whose Age has reached their Lifetime are removed, so between steps every particle held is
// alive (code that sets a particle's Age to its Lifetime removes it at the next step). In Local
// space positions are the emitter's local ones and follow it as it moves; in World space they are
// world positions and stay put.
//
// Drawing: each particle is a square of its Size × SizeOverLifetime (at its age over lifetime)
// world units, turned by its Rotation, in its Color × ColorOverLifetime × the renderer's tint,
// facing the camera. All of a frame's squares go to the batch together through the "particles"
// shader (or the material's own), showing the material's MainTexture when it has one, so
// systems drawn one after another cost one draw call. An over-lifetime curve without keys
// changes nothing.
//
// Play state. Play starts emitting (a new cycle, and a new seed, when it was not emitting) and
// resumes a paused system. Stop ends emitting, and with StopEmittingAndClear removes the
// particles too. The system is playing from Play until it stops emitting and its last particle
// has died (at once with StopEmittingAndClear), or until Pause. Only a playing system advances by
// itself, each frame by the frame's game time; Simulate advances it in any state. PlayOnAwake
// plays it at its start unless code has already played, stopped or paused it.
//
// Random: with a RandomSeed other than 0, each new play draws the same particles; with 0 the
// seed comes from the engine's random generator, which is seeded too, so runs repeat.
class ParticleSystem final : public render::Renderer {
public:
    PIM_REFLECTABLE(ParticleSystem);

    // Seconds per emission cycle (at least MIN_DURATION_SECONDS; NaN reads as that).
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    // 0 (or less) holds none; at most PARTICLE_LIMIT.
    int MaxParticles = 1000;
    std::uint32_t RandomSeed = 0;
    SimulationSpace Space = SimulationSpace::Local;

    // Seconds.
    RandomRange StartLifetime = RandomRange::Constant(5.0f);
    // Units per second, along the direction the shape gives.
    RandomRange StartSpeed = RandomRange::Constant(5.0f);
    // World units.
    RandomRange StartSize = RandomRange::Constant(1.0f);
    // Degrees.
    RandomRange StartRotation = RandomRange::Constant(0.0f);
    RandomColor StartColor = RandomColor::Constant(engine::Color::White());

    // Particles per second.
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;
    EmitterShape Shape;

    // World units per second squared, in world space.
    glm::vec3 Gravity{0.0f};
    // Per second: the share of velocity lost is 1 − e^(−Drag × seconds).
    float Drag = 0.0f;

    // Factor on the start size over the age over lifetime (0 at birth, 1 at death).
    AnimationCurve SizeOverLifetime;
    // Factor on the start colour over the age over lifetime.
    ColorCurve ColorOverLifetime;

    static constexpr float MIN_DURATION_SECONDS = 0.01f;
    // MaxParticles above this holds this many.
    static constexpr int PARTICLE_LIMIT = 100000;
    // Simulate advances in steps of at most this many seconds, and in at most this many steps
    // (longer ones beyond that).
    static constexpr float MAX_SIMULATE_STEP_SECONDS = 1.0f / 30.0f;
    static constexpr int MAX_SIMULATE_STEPS = 10000;
    // One step walks through at most this many emission cycles: a longer step emits in its last
    // ones only.
    static constexpr int MAX_CYCLES_PER_STEP = 100;

    void Play();
    void Stop(StopBehavior behavior);
    // Stop(StopBehavior::StopEmitting), for scene events.
    void StopEmitting();
    // Stop(StopBehavior::StopEmittingAndClear), for scene events.
    void StopAndClear();
    void Pause();
    // Removes every particle; emitting goes on as it was (a system that no longer emits stops
    // playing with it).
    void Clear();
    // Advances by `seconds` (in steps of MAX_SIMULATE_STEP_SECONDS at most, and in no more than
    // MAX_SIMULATE_STEPS of them), emitting only while the system emits, paused or not; the play
    // state changes only as the steps make it. A negative or non-finite time does nothing. With
    // ParticleChildren::Include the systems on the active objects below this one advance as well.
    void Simulate(float seconds, ParticleChildren children = ParticleChildren::Exclude);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const { return emitting; }

    // The live particles, in the order of the steps that emitted them (older steps first); they
    // may be changed in place.
    std::span<Particle> Particles() { return particles; }
    std::span<const Particle> Particles() const { return particles; }
    std::size_t ParticleCount() const { return particles.size(); }
    // Replaces the live particles (at most MaxParticles of them, the first ones).
    void SetParticles(std::span<const Particle> replacement);
    // Takes simulation-space points to world space (identity in World space).
    glm::mat4 SimulationToWorld() const;

    // What a particle is drawn with at its age: start values times the over-lifetime curves.
    float SizeOf(const Particle& particle) const;
    engine::Color ColorOf(const Particle& particle) const;

    // The content form of the over-lifetime curves: size keys as [time, value, in tangent, out
    // tangent] rows (AnimationCurve's keys), colour keys as time and colour.
    std::vector<glm::vec4> SizeOverLifetimeKeys() const;
    void SetSizeOverLifetimeKeys(std::vector<glm::vec4> keys);
    std::vector<ParticleColorKey> ColorOverLifetimeKeys() const;
    void SetColorOverLifetimeKeys(std::vector<ParticleColorKey> keys);

    void Draw(render::DrawContext& context) override;

protected:
    void Start() override;
    void Update() override;

private:
    // Restarts the cycle and the random sequence.
    void BeginEmitting();
    void Advance(float seconds);
    // Emits what falls into a step of `seconds`; each new particle is aged to the step's end.
    void Emit(float seconds);
    // Emits what falls into `span` seconds of the cycle from `spanStart`, which begin `done`
    // seconds into a step of `seconds`.
    void EmitSpan(float spanStart, float span, float done, float seconds, const glm::mat4& toWorld);
    void EmitOne(float ageSeconds, const glm::mat4& toWorld);
    void Move(Particle& particle, float seconds) const;
    std::size_t Cap() const;
    // How many more particles the cap allows.
    std::size_t Room() const;

    std::vector<Particle> particles;
    RandomGenerator random;
    // Seconds into the current emission cycle.
    float cycleSeconds = 0.0f;
    // Particles the rate owes, as a fraction of one.
    double rateOwed = 0.0;
    // Simulation-space gravity of the step being run.
    glm::vec3 stepGravity{0.0f};
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    // Code played, stopped or paused it before its start.
    bool controlled = false;
    std::vector<ParticleQuad> quads;
    ParticleQuadMesh mesh;
};

}  // namespace engine::particles
