/*
 * Checks where particles start and how they move: the space they live in, the pull of gravity,
 * drag, and the points and directions that emitter shapes give. The motion tests emit a single
 * particle by a burst at 0, advance time by frames or Simulate, and turn the result into world
 * space before comparing where the space matters. The shape test needs no running system: it draws
 * from SampleEmitterShape with a generator of its own.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/core/RandomGenerator.h"
#include "engine/core/Transform.h"
#include "engine/particles/EmitterShape.h"
#include "tests/engine/particles/ParticleFixture.h"

namespace engine::particles {
namespace {

class ParticleMotion : public testing::ParticleFixture {};

// The fourth component is 1, so the emitter's offset counts as well as its turn.
glm::vec3 WorldPosition(const ParticleSystem& system, const Particle& particle) {
    return glm::vec3(system.SimulationToWorld() * glm::vec4(particle.Position, 1.0f));
}

// The particle has no speed of its own, so any difference between the rows comes from the
// emitter's move after the birth. The quads built for drawing must agree with the world position
// in both spaces.
TEST_F(ParticleMotion, LocalParticlesFollowTheEmitterAndWorldOnesStayBehind) {
    struct Row {
        std::string name;
        SimulationSpace space;
        glm::vec3 expectedWorld;
    };
    const std::vector<Row> rows = {
        {"local: carried along", SimulationSpace::Local, {5.0f, 3.0f, 0.0f}},
        {"world: left where it was emitted", SimulationSpace::World, {1.0f, 2.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& system = MakeSystem(row.name);
        system.Space = row.space;
        system.StartLifetime = RandomRange::Constant(10.0f);
        system.Bursts = {{0.0f, 1}};
        Transform& emitter = system.GetTransform();
        emitter.SetPosition({1.0f, 2.0f, 0.0f});
        system.Play();
        // Emits the particle while the emitter is still at its first place; moving before this
        // step would make both rows end alike.
        Step();
        emitter.SetPosition({5.0f, 3.0f, 0.0f});
        Step(10);
        ASSERT_EQ(system.ParticleCount(), 1U);
        const glm::vec3 world = WorldPosition(system, system.Particles()[0]);
        EXPECT_NEAR(glm::length(world - row.expectedWorld), 0.0f, 1e-5f);
        std::vector<ParticleQuad> quads;
        BuildParticleQuads(system, quads);
        ASSERT_EQ(quads.size(), 1U);
        EXPECT_NEAR(glm::length(quads[0].Center - row.expectedWorld), 0.0f, 1e-5f);
        system.GetGameObject().SetActive(false);
    }
}

// Each row gives the velocity after one second of a particle born at 0. Gravity of 10 gives 10
// downwards, and a drag of 1 leaves 4 times exp(-1), about 1.47. A quarter turn about z takes
// local +y to world -x, so a start speed of 4 becomes (-4, 0, 0).
TEST_F(ParticleMotion, GravityPullsDownInTheWorldAndDragSlowsExponentially) {
    struct Row {
        std::string name;
        SimulationSpace space;
        float emitterTurnDegrees;
        glm::vec3 gravity;
        float drag;
        float speed;
        // World velocity after one second.
        glm::vec3 expectedVelocity;
    };
    const float e = std::exp(-1.0f);
    const std::vector<Row> rows = {
        {"gravity alone",
         SimulationSpace::World,
         0.0f,
         {0.0f, -10.0f, 0.0f},
         0.0f,
         0.0f,
         {0.0f, -10.0f, 0.0f}},
        {"gravity on a turned local emitter is still down",
         SimulationSpace::Local,
         90.0f,
         {0.0f, -10.0f, 0.0f},
         0.0f,
         0.0f,
         {0.0f, -10.0f, 0.0f}},
        {"drag alone",
         SimulationSpace::World,
         0.0f,
         {0.0f, 0.0f, 0.0f},
         1.0f,
         4.0f,
         {0.0f, 4.0f * e, 0.0f}},
        {"the start direction turns with the emitter",
         SimulationSpace::World,
         90.0f,
         {0.0f, 0.0f, 0.0f},
         0.0f,
         4.0f,
         {-4.0f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& system = MakeSystem(row.name);
        system.Space = row.space;
        system.Shape.Kind = EmitterShapeKind::Cone;
        system.Shape.Angle = 0.0f;  // straight along local +y
        system.StartSpeed = RandomRange::Constant(row.speed);
        system.StartLifetime = RandomRange::Constant(10.0f);
        system.Gravity = row.gravity;
        system.Drag = row.drag;
        system.Bursts = {{0.0f, 1}};
        // Turned before Play, as the start direction is fixed when the particle is born.
        system.GetTransform().SetEulerAngles({0.0f, 0.0f, row.emitterTurnDegrees});
        system.Play();
        system.Simulate(1.0f);
        ASSERT_EQ(system.ParticleCount(), 1U);
        // The fourth component is 0 because a velocity is turned with the emitter but not shifted
        // by its position. For the turned local row the stored velocity points along local -x, and
        // this brings it back to straight down.
        const glm::vec3 world =
            glm::vec3(system.SimulationToWorld() * glm::vec4(system.Particles()[0].Velocity, 0.0f));
        EXPECT_NEAR(glm::length(world - row.expectedVelocity), 0.0f, 1e-4f);
        system.GetGameObject().SetActive(false);
    }
}

TEST_F(ParticleMotion, FallIsTheStepSumOfGravity) {
    // Velocity grows by g dt before each move, so n steps fall g dt² n(n + 1) / 2.
    ParticleSystem& system = MakeSystem();
    system.Space = SimulationSpace::World;
    system.Gravity = {0.0f, -9.0f, 0.0f};
    system.StartLifetime = RandomRange::Constant(10.0f);
    system.Bursts = {{0.0f, 1}};
    system.Play();
    system.Simulate(0.5f);  // burst at the start of the first of 15 steps of 1/30 s
    const float dt = 1.0f / 30.0f;
    // With these numbers the fall is 0.01 times 120, or 1.2. The smooth formula g t² / 2 would
    // give 1.125, far outside the tolerance, so this pins both the step length and the order of
    // velocity before position.
    EXPECT_NEAR(system.Particles()[0].Position.y, -9.0f * dt * dt * 15.0f * 16.0f / 2.0f, 1e-4f);
}

// Draws 400 starts from each shape and checks every one against the bounds, then checks the whole
// set for spread, since a sampler that returned one fixed valid start would pass the bounds alone.
TEST_F(ParticleMotion, ShapesKeepTheirStartsInsideThemselves) {
    struct Row {
        std::string name;
        EmitterShape shape;
    };
    const std::vector<Row> rows = {
        {"point", {EmitterShapeKind::Point, 0.0f, 0.0f, {1.0f, 1.0f, 1.0f}}},
        {"sphere", {EmitterShapeKind::Sphere, 2.0f, 0.0f, {1.0f, 1.0f, 1.0f}}},
        {"cone", {EmitterShapeKind::Cone, 0.5f, 30.0f, {1.0f, 1.0f, 1.0f}}},
        {"flat cone", {EmitterShapeKind::Cone, 0.0f, 90.0f, {1.0f, 1.0f, 1.0f}}},
        {"box", {EmitterShapeKind::Box, 0.0f, 0.0f, {2.0f, 4.0f, 0.0f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixed seed makes the checks on averages below give the same result in each run.
        RandomGenerator random(3);
        glm::vec3 directionSum(0.0f);
        // How far the samples reach, in a measure that depends on the shape: distance from the
        // centre for the sphere, degrees off the axis for the cone, height for the box.
        float farthest = 0.0f;
        for (int i = 0; i < 400; ++i) {
            const Emission start = SampleEmitterShape(row.shape, random);
            ASSERT_NEAR(glm::length(start.Direction), 1.0f, 1e-5f);
            directionSum += start.Direction;
            const glm::vec3 p = start.Position;
            switch (row.shape.Kind) {
                case EmitterShapeKind::Point:
                    // Exact, since a point has no extent to round.
                    ASSERT_EQ(p, glm::vec3(0.0f));
                    break;
                case EmitterShapeKind::Sphere:
                    ASSERT_LE(glm::length(p), row.shape.Radius + 1e-5f);
                    ASSERT_NEAR(glm::dot(glm::normalize(p), start.Direction), 1.0f, 1e-4f)
                        << "outwards";
                    farthest = std::max(farthest, glm::length(p));
                    break;
                case EmitterShapeKind::Cone: {
                    ASSERT_EQ(p.y, 0.0f);
                    ASSERT_LE(std::hypot(p.x, p.z), row.shape.Radius + 1e-5f);
                    // Rounding can leave y slightly above 1, where acos gives NaN and the check
                    // below would fail, hence the limit of 1.
                    const float degrees =
                        glm::degrees(std::acos(std::min(start.Direction.y, 1.0f)));
                    ASSERT_LE(degrees, row.shape.Angle + 1e-3f);
                    farthest = std::max(farthest, degrees);
                    break;
                }
                case EmitterShapeKind::Box:
                    // The box is given by its full sizes, so 2 by 4 allows 1 and 2 to either side
                    // of the centre, and the zero depth keeps z at exactly 0.
                    ASSERT_LE(std::abs(p.x), 1.0f);
                    ASSERT_LE(std::abs(p.y), 2.0f);
                    ASSERT_EQ(p.z, 0.0f);
                    ASSERT_EQ(start.Direction, glm::vec3(0.0f, 1.0f, 0.0f));
                    farthest = std::max(farthest, std::abs(p.y));
                    break;
            }
        }
        const glm::vec3 mean = directionSum / 400.0f;
        switch (row.shape.Kind) {
            case EmitterShapeKind::Point:
            case EmitterShapeKind::Sphere:
                // The mean of 400 independent unit vectors pointing every way has a typical length
                // of 1 / sqrt(400) = 0.05, so 0.15 leaves threefold room.
                EXPECT_LT(glm::length(mean), 0.15f) << "every way alike";
                break;
            case EmitterShapeKind::Cone:
                // The limit is set by the flat cone: directions spread evenly over a half sphere
                // have a mean y of 0.5. The 30 degree cone cannot fall below cos 30, about 0.87.
                EXPECT_GT(mean.y, 0.4f) << "up the axis";
                EXPECT_GT(farthest, row.shape.Angle * 0.9f) << "reaching the rim";
                break;
            case EmitterShapeKind::Box:
                EXPECT_GT(farthest, 1.8f) << "reaching the edges";
                break;
        }
        if (row.shape.Kind == EmitterShapeKind::Sphere) {
            // With a radius of 2 this asks for a sample in the outer tenth, which holds about 27
            // percent of the volume of a ball.
            EXPECT_GT(farthest, 1.8f) << "filling out to the radius";
        }
    }
}

}  // namespace
}  // namespace engine::particles
