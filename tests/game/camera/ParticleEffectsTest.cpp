/*
 * Builds small scenes from JSON text, places a particle by hand or lets a fountain emit, and
 * compares velocity, age, position and count with numbers worked out from the pull and the step
 * time. The attraction tests call the module's update directly when they need an exact 0.02 s, and
 * run whole frames when the question is who calls it and when. The fixed-step tests run at several
 * frame times and measure against the count of physics steps that really ran, so their
 * expectations hold at each frame rate.
 */
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/camera/ParticleSystemAttractor.h"
#include "game/camera/ParticleSystemAttractorModule.h"
#include "game/camera/ParticleSystemFixedTimestep.h"
#include "tests/game/camera/CameraFixture.h"

namespace Pim {
namespace {

using engine::particles::Particle;
using engine::particles::ParticleSystem;
using Testing::CameraFixture;
using Testing::ExpectNear;

// A still particle system (no emission of its own, nothing on awake) and its module, made from
// scene text; `system` and `extra` are spliced into the system's object and the scene's list.
std::string SparksScene(const std::string& system, const std::string& extra) {
    // The text is joined without adding separators: a non-empty `system` has to end with a comma,
    // since "components" follows it, and a non-empty `extra` has to begin with one. Otherwise the
    // scene is not valid JSON.
    return R"({"objects": [
  {"name": "Sparks", )" +
           system + R"(
   "components": [
     {"type": "engine.particles.ParticleSystem", "PlayOnAwake": false, "RateOverTime": 0,
      "RandomSeed": 3, "Space": "World", "StartSpeed": {"Min": 0, "Max": 0}},
     {"type": "Pim.ParticleSystemAttractorModule", "ParticleSystemId": 1}]})" +
           extra + "]}";
}

// The result begins with a comma, so several attractors can be joined with + and passed as
// `extra`. `fields` lands straight after the id's number and so needs its own leading comma, as in
// `, "Strength": 160`.
std::string Attractor(const std::string& name, const glm::vec3& at, int id,
                      const std::string& fields = "") {
    return R"(, {"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
           ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
           R"(]}, "components": [{"type": "Pim.ParticleSystemAttractor", "ParticleSystemId": )" +
           std::to_string(id) + fields + "}]}";
}

// Ten seconds of life is far more than the tests step, so a particle that dies was ended by an
// attractor and not by its age. Velocity and Age keep their defaults.
Particle At(const glm::vec3& position) {
    Particle particle;
    particle.Position = position;
    particle.Lifetime = 10.0F;
    return particle;
}

using Attraction = CameraFixture;

// One step of 0.02 s on one particle, through the pull of the attractors the row sets out.
TEST_F(Attraction, InverseSquarePullAndRemovalNearTheAttractor) {
    struct Row {
        const char* name;
        // Non-empty text also makes the loop below switch the system to local space.
        std::string system;  // the Sparks object's transform and more
        std::string attractors;
        glm::vec3 particle;  // in the system's simulation space
        glm::vec3 velocity;  // expected after the step, in simulation space
        bool dies;
    };
    // Each expected speed is strength / distance² × 0.02, along the line to the attractor. A
    // particle inside the radius still gets its pull in the step that ends it: at 0.4 units that
    // is 1000 / 0.16 × 0.02 = 125. In the "Near" row, a y of 5 would show that "Up" had still
    // pulled. In the last row the attractor is 2 units along world y from the system, which a
    // quarter turn about z makes local x, hence {5, 0, 0}.
    const std::vector<Row> rows = {
        {"two units away: 1000 / 4 × 0.02 = 5 units per second towards it",
         "",
         Attractor("Counter", {2, 0, 0}, 1),
         {0, 0, 0},
         {5, 0, 0},
         false},
        {"another id pulls nothing",
         "",
         Attractor("Other", {2, 0, 0}, 2),
         {0, 0, 0},
         {0, 0, 0},
         false},
        {"0.4 units from the default radius 0.5: removed in that step",
         "",
         Attractor("Counter", {0.4F, 0, 0}, 1),
         {0, 0, 0},
         {0.02F * 1000 / 0.16F, 0, 0},
         true},
        {"a strength and radius from the scene",
         "",
         Attractor("Counter", {0, 4, 0}, 1, R"(, "Strength": 160, "DestroyIfCloserThan": 5)"),
         {0, 0, 0},
         {0, 0.02F * 160 / 16, 0},
         true},
        {"two pull together, in registry order",
         "",
         Attractor("Left", {-2, 0, 0}, 1) + Attractor("Up", {0, 2, 0}, 1),
         {0, 0, 0},
         {-5, 5, 0},
         false},
        {"the first that takes it ends the pulls",
         "",
         Attractor("Near", {0.1F, 0, 0}, 1) + Attractor("Up", {0, 2, 0}, 1),
         {0, 0, 0},
         {0.02F * 1000 / 0.01F, 0, 0},
         true},
        {"a particle on the attractor gets no pull and dies",
         "",
         Attractor("Counter", {0, 0, 0}, 1),
         {0, 0, 0},
         {0, 0, 0},
         true},
        {"local space: the pull goes through the system's turn and back",
         R"("transform": {"position": [1, 0, 0], "rotation": [0, 0, 90]},)",
         Attractor("Counter", {1, 2, 0}, 1),
         {0, 0, 0},
         {5, 0, 0},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows reuse the same object names and ids, so an attractor left from the row before
        // would add its pull to this one.
        ClearScene();
        Load(SparksScene(row.system, row.attractors));
        auto& system = Get<ParticleSystem>("Sparks");
        // The scene text always says World, so the space is changed here, before the particle is
        // placed and pulled.
        if (!row.system.empty()) {
            system.Space = engine::particles::SimulationSpace::Local;
        }
        const Particle particle = At(row.particle);
        system.SetParticles({&particle, 1});

        Get<ParticleSystemAttractorModule>("Sparks").UpdateParticleSystem(0.02F);

        // The pull itself removes nothing, so even a dying particle is still there to be read. An
        // assert, because the next line indexes the first particle.
        ASSERT_EQ(system.ParticleCount(), 1U);
        const Particle& after = system.Particles()[0];
        ExpectNear(after.Velocity, row.velocity, 1e-3F);
        // An attractor ends a particle by bringing its age up to its lifetime; the system drops it
        // when it next simulates.
        EXPECT_EQ(after.Age >= after.Lifetime, row.dies);
        system.Simulate(0.02F);
        EXPECT_EQ(system.ParticleCount(), row.dies ? 0U : 1U) << "the system's next step";
    }
}

// The module pulls by itself each frame, by the frame's time, only while its system plays.
TEST_F(Attraction, TheModulePullsEachFrameOnlyWhileItsSystemPlays) {
    // A radius of 0 keeps the attractor from ending the particle, which has to last through all
    // the frames below.
    Load(SparksScene("", Attractor("Counter", {2, 0, 0}, 1, R"(, "DestroyIfCloserThan": 0)")));
    auto& system = Get<ParticleSystem>("Sparks");
    Step();
    const Particle particle = At({0, 0, 0});
    system.SetParticles({&particle, 1});

    Step();
    EXPECT_EQ(system.Particles()[0].Velocity.x, 0.0F) << "not playing: no pull";

    system.Play();
    Step();
    // The tolerance leaves room for small differences in frame time but not for a second pull,
    // which would add about 5 more.
    EXPECT_NEAR(system.Particles()[0].Velocity.x, 5.0F, 0.2F) << "one frame of 0.02 s";

    system.Pause();
    const float paused = system.Particles()[0].Velocity.x;
    Step(3);
    EXPECT_EQ(system.Particles()[0].Velocity.x, paused) << "paused: no pull";
}

// A disabled attractor leaves the registry and pulls no more; enabled again it joins the end.
TEST_F(Attraction, OnlyEnabledAttractorsAreRegisteredInEnablingOrder) {
    Load(SparksScene("", Attractor("A", {2, 0, 0}, 1) + Attractor("B", {-2, 0, 0}, 1)));
    // Reads the registry afresh at each call, so every check sees its state at that moment.
    const auto names = [] {
        std::vector<std::string> found;
        for (const auto& attractor : ParticleSystemAttractor::Instances()) {
            found.emplace_back(attractor->ObjectName());
        }
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // No frame is stepped before the check, so the registry has to change within the call itself.
    Object("A")->SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));

    auto& system = Get<ParticleSystem>("Sparks");
    const Particle particle = At({0, 0, 0});
    system.SetParticles({&particle, 1});
    Get<ParticleSystemAttractorModule>("Sparks").UpdateParticleSystem(0.02F);
    // A and B stand at equal distances on opposite sides, so if A still pulled the two would
    // cancel to 0.
    EXPECT_NEAR(system.Particles()[0].Velocity.x, -5.0F, 1e-3F) << "only B pulls";

    Object("A")->SetActive(true);
    // The order matters to the pull, since the first attractor that takes a particle ends the
    // pulls on it.
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));
    engine::DestroyImmediate(*Object("B"));
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
}

// A fountain stepped with the physics: it emits 50 a second and its particles fly at 1 unit per
// second; a child fountain emits the same. Whatever the frame rate, every physics step of 0.02 s
// emits one particle in each and moves them all by 0.02.
class FixedStepFountain : public CameraFixture, public ::testing::WithParamInterface<double> {
protected:
    // The parameter is the frame time in seconds.
    FixedStepFountain() : CameraFixture(Testing::PhysicsFrames(GetParam())) {}
};

// The fountain's own PlayOnAwake is off, so it is the fixed-timestep component that starts it.
// Lifetimes of 10 s outlast the test, which lets the particle count stand for the number emitted.
// The cone with no radius or angle sends them all along one line, read below as y. Switch reaches
// SetPlay by name, through a scene event.
constexpr const char* FIXED_FOUNTAIN = R"({"objects": [
  {"name": "Fountain", "children": [
     {"name": "Drips", "components": [
       {"type": "engine.particles.ParticleSystem", "PlayOnAwake": true, "RateOverTime": 50,
        "RandomSeed": 5, "Space": "World", "StartLifetime": {"Min": 10, "Max": 10},
        "StartSpeed": {"Min": 0, "Max": 0}, "Shape": {"Kind": "Point"}}]}],
   "components": [
     {"type": "engine.particles.ParticleSystem", "PlayOnAwake": false, "RateOverTime": 50,
      "RandomSeed": 4, "Space": "World", "StartLifetime": {"Min": 10, "Max": 10},
      "StartSpeed": {"Min": 1, "Max": 1}, "Shape": {"Kind": "Cone", "Radius": 0, "Angle": 0}},
     {"type": "Pim.ParticleSystemFixedTimestep", "PlayOnAwake": true}]},
  {"name": "Switch", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Fountain"}, "Component": "Pim.ParticleSystemFixedTimestep",
      "Method": "SetPlay", "Argument": false}]}]}
]})";

TEST_P(FixedStepFountain, AdvancesByThePhysicsStepWhateverTheFrameRate) {
    Load(FIXED_FOUNTAIN);
    auto& fountain = Get<ParticleSystem>("Fountain");
    auto& drips = Get<ParticleSystem>("Fountain/Drips");
    EXPECT_TRUE(Get<ParticleSystemFixedTimestep>("Fountain").Play());

    StepSeconds(0.4);
    const int steps = PhysicsSteps();
    // Guards against the later checks passing with hardly any steps; 0.4 s should give about 20.
    ASSERT_GT(steps, 10);
    EXPECT_FALSE(fountain.IsPlaying()) << "held paused, so the engine never steps it";
    EXPECT_TRUE(fountain.IsEmitting());
    EXPECT_FALSE(drips.IsPlaying()) << "the child is held too";
    EXPECT_EQ(fountain.ParticleCount(), static_cast<std::size_t>(steps));
    EXPECT_EQ(drips.ParticleCount(), static_cast<std::size_t>(steps)) << "stepped once, not twice";
    // The tolerance is just over one step's travel, so it does not matter whether a particle
    // already moves in the step that emits it: after 20 steps, 0.38 and 0.40 both pass.
    EXPECT_NEAR(fountain.Particles()[0].Position.y, 0.02F * static_cast<float>(steps), 0.021F)
        << "the oldest has flown one physics step at a time";

    Get<reflect_test::Probe>("Switch").OnFire.Invoke();
    EXPECT_FALSE(Get<ParticleSystemFixedTimestep>("Fountain").Play());
    EXPECT_FALSE(fountain.IsEmitting());
    // Measuring from here cancels that uncertainty about the first step, so the check below can be
    // far tighter.
    const float before = fountain.Particles()[0].Position.y;
    const int stepsBefore = PhysicsSteps();
    StepSeconds(0.1);
    EXPECT_EQ(fountain.ParticleCount(), static_cast<std::size_t>(steps)) << "no more emitted";
    EXPECT_NEAR(fountain.Particles()[0].Position.y - before,
                0.02F * static_cast<float>(PhysicsSteps() - stepsBefore), 1e-4F)
        << "stopped, the particles still fly with the physics";
}

// One frame time is shorter than the physics step, so some frames run none; one equals it; one is
// longer, so a frame runs several.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepFountain, ::testing::Values(1.0 / 60, 0.02, 0.05),
                         [](const auto& info) {
                             // Test names allow no decimal point, so the time is rounded to whole
                             // milliseconds: 1/60 s gives Frame17ms.
                             return "Frame" +
                                    std::to_string(static_cast<int>(info.param * 1000 + 0.5)) +
                                    "ms";
                         });

// With a module beside it, each physics step pulls by the step's duration, and the module's own
// per-frame pull stays idle (the system is paused).
TEST_P(FixedStepFountain, TheAttractionStepUsesThePhysicsStep) {
    Load(R"({"objects": [
  {"name": "Sparks", "components": [
     {"type": "engine.particles.ParticleSystem", "PlayOnAwake": false, "RateOverTime": 0,
      "Space": "World"},
     {"type": "Pim.ParticleSystemAttractorModule", "ParticleSystemId": 7},
     {"type": "Pim.ParticleSystemFixedTimestep", "PlayOnAwake": true}]},
  {"name": "Counter", "transform": {"position": [200, 0, 0]},
   "components": [{"type": "Pim.ParticleSystemAttractor", "ParticleSystemId": 7,
                   "Strength": 40000}]}
]})");
    auto& system = Get<ParticleSystem>("Sparks");
    Step();
    const Particle particle = At({0, 0, 0});
    system.SetParticles({&particle, 1});
    // Read after the first frame and just before the timed stretch, so only steps that could pull
    // this particle are counted.
    const int before = PhysicsSteps();
    // About ten steps bring the speed to 0.2. Had the module's per-frame pull run as well, it
    // would come out near twice that.
    StepSeconds(0.2);
    // 40000 / 200² = 1 unit per second per second: each step of 0.02 s adds 0.02, and so little
    // ground is covered that the pull hardly changes.
    EXPECT_NEAR(system.Particles()[0].Velocity.x,
                0.02F * static_cast<float>(PhysicsSteps() - before), 1e-4F);
}

}  // namespace
}  // namespace Pim
