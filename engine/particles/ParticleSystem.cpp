/*
 * Simulates one emitter's particles and hands them over for drawing as camera-facing quads. Update
 * and Simulate both drive Advance, which ages and moves the live particles before Emit cuts the
 * step into spans of the emission cycle; EmitSpan then counts what the rate and the bursts owe,
 * and EmitOne samples each newcomer. The play flags, the cycle position, the owed fraction and the
 * random generator carry over between steps. The gravity used by Move is worked out by Advance for
 * each step, so Move relies on Advance having run first.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/particles/EmitterShape.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace engine::particles {

// The reflected "Stop" is bound to StopEmitting, because Stop itself takes a behaviour argument.
// The two curves go through getter and setter pairs that trade key lists, so assigning one
// rebuilds the whole curve.
PIM_REFLECT(ParticleSystem, "engine.particles.ParticleSystem",
            .Base<render::Renderer>()
                .Field("Duration", &ParticleSystem::Duration)
                .Tooltip("seconds per emission cycle")
                .Field("Looping", &ParticleSystem::Looping)
                .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
                .Field("MaxParticles", &ParticleSystem::MaxParticles)
                .Range(0, 100000)
                .Field("RandomSeed", &ParticleSystem::RandomSeed)
                .Tooltip("0: drawn from the engine's random generator at each play")
                .Field("Space", &ParticleSystem::Space)
                .Field("StartLifetime", &ParticleSystem::StartLifetime)
                .Tooltip("seconds")
                .Field("StartSpeed", &ParticleSystem::StartSpeed)
                .Tooltip("units per second")
                .Field("StartSize", &ParticleSystem::StartSize)
                .Tooltip("world units")
                .Field("StartRotation", &ParticleSystem::StartRotation)
                .Tooltip("degrees")
                .Field("StartColor", &ParticleSystem::StartColor)
                .Field("RateOverTime", &ParticleSystem::RateOverTime)
                .Tooltip("particles per second")
                .Field("Bursts", &ParticleSystem::Bursts)
                .Field("Shape", &ParticleSystem::Shape)
                .Field("Gravity", &ParticleSystem::Gravity)
                .Tooltip("world units per second squared, world space")
                .Field("Drag", &ParticleSystem::Drag)
                .Tooltip("per second")
                .Property("SizeOverLifetime", &ParticleSystem::SizeOverLifetimeKeys,
                          &ParticleSystem::SetSizeOverLifetimeKeys)
                .Tooltip("[time, value, in tangent, out tangent] keys over the age, 0..1")
                .Property("ColorOverLifetime", &ParticleSystem::ColorOverLifetimeKeys,
                          &ParticleSystem::SetColorOverLifetimeKeys)
                .Method("Play", &ParticleSystem::Play)
                .Method("Stop", &ParticleSystem::StopEmitting)
                .Method("StopAndClear", &ParticleSystem::StopAndClear)
                .Method("Pause", &ParticleSystem::Pause)
                .Method("Clear", &ParticleSystem::Clear));

namespace {

// A rate's particle is due once what it owes reaches one, to within rounding: sixty frames of
// 1/60 s at ten per second owe 9.999999 particles, not 10.
constexpr double OWED_TOLERANCE = 1e-6;

}  // namespace

void ParticleSystem::Start() {
    if (PlayOnAwake && !controlled) {
        Play();
    }
}

void ParticleSystem::Update() {
    if (IsPlaying()) {
        Advance(static_cast<float>(Engine::Current().Time().DeltaTime()));
    }
}

void ParticleSystem::Play() {
    controlled = true;
    paused = false;
    // Only a system that was not emitting gets a new cycle and seed. One paused in mid-cycle goes
    // on from its old cycleSeconds, and Play on a running one changes nothing.
    if (!emitting) {
        BeginEmitting();
    }
    playing = true;
    emitting = true;
}

void ParticleSystem::Stop(const StopBehavior behavior) {
    controlled = true;
    // Lifting the pause lets the particles left behind live out their time instead of hanging
    // frozen.
    paused = false;
    emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        particles.clear();
    }
    // With particles left the system still counts as playing, so Update keeps ageing them; Advance
    // drops the flag once the last is gone.
    playing = !particles.empty();
}

void ParticleSystem::StopEmitting() {
    Stop(StopBehavior::StopEmitting);
}

void ParticleSystem::StopAndClear() {
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Pause() {
    controlled = true;
    // playing and emitting keep their values under the pause, which is how Play can pick up where
    // things were.
    paused = true;
}

void ParticleSystem::Clear() {
    particles.clear();
    if (!emitting) {
        playing = false;
    }
}

void ParticleSystem::Simulate(const float seconds, const ParticleChildren children) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    // The search also returns this system, hence the test. The nested calls use the default
    // Exclude: deeper systems are already in the list, and passing Include on would advance them
    // more than once.
    if (children == ParticleChildren::Include) {
        for (ParticleSystem* below : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
            if (below != this) {
                below->Simulate(seconds);
            }
        }
    }
    // 0.05 s is 1.5 maximum steps, rounded up to 2 steps of 0.025 s. 1000 s would need 30000, so
    // it runs as 10000 steps of 0.1 s. The comparison is made in float because converting a value
    // too large for int is undefined. As seconds is above 0 here, steps is at least 1 and the
    // division is sound.
    const float wanted = std::ceil(seconds / MAX_SIMULATE_STEP_SECONDS);
    const int steps = wanted < static_cast<float>(MAX_SIMULATE_STEPS) ? static_cast<int>(wanted)
                                                                      : MAX_SIMULATE_STEPS;
    const float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        Advance(step);
    }
}

void ParticleSystem::BeginEmitting() {
    cycleSeconds = 0.0f;
    // Dropping the fraction left from an earlier play lets a fixed seed with the same steps give
    // the same particles again.
    rateOwed = 0.0;
    random.Seed(RandomSeed != 0 ? RandomSeed : Engine::Current().Random().NextUInt());
}

std::size_t ParticleSystem::Cap() const {
    // The clamp comes before the cast, since a negative MaxParticles would turn into a huge
    // unsigned number.
    return static_cast<std::size_t>(std::clamp(MaxParticles, 0, PARTICLE_LIMIT));
}

std::size_t ParticleSystem::Room() const {
    // More particles than the cap can be alive after MaxParticles is lowered. With 50 alive and a
    // cap of 20 this gives 20 - 20 = 0, where a plain unsigned subtraction would wrap around.
    return Cap() - std::min(particles.size(), Cap());
}

// The play flags stay as they are, so particles given to a stopped system age only through
// Simulate until Play is called.
void ParticleSystem::SetParticles(const std::span<const Particle> replacement) {
    particles.assign(
        replacement.begin(),
        replacement.begin() + static_cast<std::ptrdiff_t>(std::min(replacement.size(), Cap())));
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    return Space == SimulationSpace::Local ? GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    // A curve without keys counts as a factor of 1 here; ColorOf leaves that case to ColorCurve.
    if (SizeOverLifetime.KeyCount() == 0) {
        return particle.Size;
    }
    return particle.Size * SizeOverLifetime.Evaluate(particle.NormalizedAge());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.Color * ColorOverLifetime.Evaluate(particle.NormalizedAge());
}

std::vector<glm::vec4> ParticleSystem::SizeOverLifetimeKeys() const {
    std::vector<glm::vec4> rows;
    for (const Keyframe& key : SizeOverLifetime.Keys()) {
        rows.emplace_back(key.Time, key.Value, key.InTangent, key.OutTangent);
    }
    return rows;
}

void ParticleSystem::SetSizeOverLifetimeKeys(std::vector<glm::vec4> rows) {
    std::vector<Keyframe> keys;
    keys.reserve(rows.size());
    for (const glm::vec4& row : rows) {
        // The component order has to mirror SizeOverLifetimeKeys, or a curve read out and set
        // again would change.
        keys.push_back({row.x, row.y, row.z, row.w});
    }
    SizeOverLifetime = AnimationCurve(std::move(keys));
}

std::vector<ParticleColorKey> ParticleSystem::ColorOverLifetimeKeys() const {
    const std::span<const ParticleColorKey> keys = ColorOverLifetime.Keys();
    return {keys.begin(), keys.end()};
}

void ParticleSystem::SetColorOverLifetimeKeys(std::vector<ParticleColorKey> keys) {
    ColorOverLifetime = ColorCurve(std::move(keys));
}

// Velocity changes first and the new velocity moves the particle: from rest, a gravity of -10 over
// 0.1 s gives a velocity of -1 and a move of -0.1. The exponential drag can shrink a velocity but
// not reverse it, however long the step; a Drag of 2 over 0.5 s leaves about 37 percent.
void ParticleSystem::Move(Particle& particle, const float seconds) const {
    particle.Velocity += stepGravity * seconds;
    if (Drag > 0.0f) {
        particle.Velocity *= std::exp(-Drag * seconds);
    }
    particle.Position += particle.Velocity * seconds;
}

// 1. Age and move every particle by the whole step, then remove those whose time is up.
// 2. Emit what falls into the step; each new particle is moved only for the part of the step
//    after its emission (and is not kept when that already ends its life).
// 3. A system that no longer emits stops playing with its last particle.
void ParticleSystem::Advance(const float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    // Gravity is given in world space while local particles move in the emitter's space, so it is
    // converted anew each step in case the emitter has turned. The w of 0 keeps the emitter's
    // position out of the result.
    stepGravity = Space == SimulationSpace::Local
                      ? glm::vec3(GetTransform().WorldToLocalMatrix() * glm::vec4(Gravity, 0.0f))
                      : Gravity;
    for (Particle& particle : particles) {
        particle.Age += seconds;
        Move(particle, seconds);
    }
    // Written as a negated "less than" so that a NaN age or lifetime also removes the particle.
    // The erase keeps the order of the rest, on which the oldest-first order of Particles()
    // depends.
    std::erase_if(particles,
                  [](const Particle& particle) { return !(particle.Age < particle.Lifetime); });
    // Emission follows the ageing loop because EmitOne already brings a newcomer to the step's
    // end; the other way round it would be aged twice.
    if (emitting) {
        Emit(seconds);
    }
    if (!emitting && particles.empty()) {
        playing = false;
    }
}

// Walks the step through the emission cycle, a span at a time: up to the end of the cycle, then
// on into the next one (looping) or not at all.
void ParticleSystem::Emit(const float seconds) {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    // NaN needs its own test, since std::max returns its first argument when the comparison with
    // NaN fails.
    const float duration =
        std::isnan(Duration) ? MIN_DURATION_SECONDS : std::max(Duration, MIN_DURATION_SECONDS);
    float done = 0.0f;
    // A step over more cycles than MAX_CYCLES_PER_STEP emits only in its last ones, so a huge
    // step ends; frames and Simulate's steps are far shorter than that.
    const float walked = duration * static_cast<float>(MAX_CYCLES_PER_STEP);
    // With a Duration of 1 s, a 250 s step starts its walk at 150 s and covers the last 100 s. The
    // fmod puts the cycle where the skipped time would have left it.
    if (Looping && seconds > walked) {
        done = seconds - walked;
        cycleSeconds = std::fmod(cycleSeconds + done, duration);
        rateOwed = 0.0;
    }
    // Nothing emitted before the step's last longest lifetime is still alive at its end, so
    // spans before that only move the cycle on.
    const float longest = std::max(StartLifetime.Min, StartLifetime.Max);
    // With a longest lifetime of 2 s, a 10 s step emits only in spans that reach 8 s or later.
    // When the lifetime is at least as long as the step, the limit is 0 or less and no span is
    // skipped.
    const float lastUseful = std::isfinite(longest) ? seconds - longest : 0.0f;
    // A walk of 100 cycles that begins in mid-cycle touches 101 of them, so the bound lies above
    // MAX_CYCLES_PER_STEP. It also ends the loop should rounding keep done just short of seconds.
    for (int spans = 0; emitting && done < seconds && spans <= MAX_CYCLES_PER_STEP + 1; ++spans) {
        const float span = std::min(seconds - done, duration - cycleSeconds);
        const float spanStart = cycleSeconds;
        const float spanEnd = cycleSeconds + span;
        if (done + span >= lastUseful) {
            EmitSpan(spanStart, span, done, seconds, toWorld);
        } else {
            rateOwed = 0.0;
        }
        done += span;
        cycleSeconds = spanEnd;
        if (cycleSeconds >= duration) {
            cycleSeconds = 0.0f;
            // For a system that does not loop this ends the walk as well, so the rest of the step
            // emits nothing.
            emitting = Looping;
        }
    }
}

// The n-th particle the rate owes in the span is due once it owes n. Those that find no room are
// dropped (counting only as many as there is room for keeps a huge rate from looping on).
void ParticleSystem::EmitSpan(const float spanStart, const float span, const float done,
                              const float seconds, const glm::mat4& toWorld) {
    const double rate = std::isfinite(RateOverTime) ? std::max(RateOverTime, 0.0f) : 0.0;
    const float spanEnd = spanStart + span;
    const double owedBefore = rateOwed;
    // At 10 per second with 0.5 owed, a span of 0.25 s brings the debt to 3. Three particles fall
    // due, 0.05, 0.15 and 0.25 s into the span, and nothing is carried over.
    const double owedAfter = owedBefore + rate * static_cast<double>(span);
    const double due = std::floor(owedAfter + OWED_TOLERANCE);
    // The smaller value is picked in double, before the cast, because a huge rate can owe more
    // than std::size_t holds.
    const auto emitted = static_cast<std::size_t>(std::min(due, static_cast<double>(Room())));
    for (std::size_t n = 1; n <= emitted; ++n) {
        // A rate of 0 does not get here: the carried fraction alone stays below one, so emitted is
        // 0.
        const double dueAfter = (static_cast<double>(n) - owedBefore) / rate;
        const float emittedAt = done + static_cast<float>(std::max(dueAfter, 0.0));
        EmitOne(seconds - emittedAt, toWorld);
    }
    // Subtracting due rather than emitted means that particles dropped for lack of room are not
    // made up for later. The tolerance can put due slightly above owedAfter, hence the floor at 0.
    rateOwed = std::max(owedAfter - due, 0.0);
    for (const ParticleBurst& burst : Bursts) {
        // A span includes its start and excludes its end, so a burst on the border between two
        // spans fires only in the later one.
        if (burst.Time >= spanStart && burst.Time < spanEnd) {
            const float emittedAt = done + (burst.Time - spanStart);
            // Room is asked again for each burst, as the rate's particles and earlier bursts have
            // already used part of it.
            const std::size_t count =
                std::min(static_cast<std::size_t>(std::max(burst.Count, 0)), Room());
            for (std::size_t i = 0; i < count; ++i) {
                EmitOne(seconds - emittedAt, toWorld);
            }
        }
    }
}

void ParticleSystem::EmitOne(const float ageSeconds, const glm::mat4& toWorld) {
    if (Room() == 0) {
        return;
    }
    // The picks share one random sequence, so their order is part of what a fixed RandomSeed
    // produces; reordering them changes every effect that relies on one. They are all made before
    // the lifetime test below, so a particle that is not kept uses up its numbers too.
    const Emission start = SampleEmitterShape(Shape, random);
    Particle particle;
    particle.Lifetime = StartLifetime.Pick(random);
    const float speed = StartSpeed.Pick(random);
    particle.Size = StartSize.Pick(random);
    particle.Rotation = StartRotation.Pick(random);
    particle.Color = StartColor.Pick(random);
    if (Space == SimulationSpace::Local) {
        particle.Position = start.Position;
        particle.Velocity = start.Direction * speed;
    } else {
        particle.Position = glm::vec3(toWorld * glm::vec4(start.Position, 1.0f));
        // The 3x3 part leaves out the emitter's position. Dividing by the length keeps scale out
        // of the speed: at a scale of 3 and a speed of 5 the factor is 5/3 and the velocity still
        // has length 5. An emitter scaled to zero gives no direction, so the particle starts at
        // rest.
        const glm::vec3 direction = glm::mat3(toWorld) * start.Direction;
        const float length = glm::length(direction);
        particle.Velocity = length > 0.0f ? direction * (speed / length) : glm::vec3(0.0f);
    }
    particle.Age = std::max(ageSeconds, 0.0f);
    if (!(particle.Age < particle.Lifetime)) {
        return;
    }
    // The catch-up is a single move over the whole age, using the gravity Advance set for this
    // step.
    Move(particle, particle.Age);
    particles.push_back(particle);
}

void ParticleSystem::Draw(render::DrawContext& context) {
    BuildParticleQuads(*this, quads);
    if (quads.empty()) {
        return;
    }
    // Building the squares on the camera's right and up axes is what turns them to face it.
    const Transform& view = context.GetCamera().GetTransform();
    mesh.Build(quads, view.Right(), view.Up());
    context.DrawParticles(mesh.Points(), mesh.Colors(), mesh.Indices(), Tint(),
                          SharedMaterial().get());
}

}  // namespace engine::particles
