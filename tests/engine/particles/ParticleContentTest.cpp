/*
 * Checks that a particle system described in scene text behaves as written: its fields arrive, it
 * starts by itself, events in the scene drive it, and unreadable values are reported and replaced.
 * The first two tests load the same pair of objects, with a method name filled in for the switch's
 * event. They then step frames of a sixtieth of a second and compare exact particle counts. Those
 * counts are predictable because each particle lives exactly one second and the rate and burst
 * times are fixed; the random ranges only affect speed, size, rotation, colour and placement.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace engine::particles {
namespace {

class ParticleContent : public content_test::ContentFixture {
protected:
    // The scene text names its component by a type string, so the particle types must be
    // registered before a test body calls Load.
    ParticleContent() { RegisterParticleTypes(TypeRegistry::Instance()); }
};

// A fountain that rains ten a second for a second each, with a switch whose event stops it.
constexpr const char* FOUNTAIN = R"({"objects": [
  {"name": "Fountain", "transform": {"position": [2, 0]},
   "components": [{"type": "engine.particles.ParticleSystem",
     "Color": "#FF0000", "SortingOrder": 3,
     "Duration": 2, "Looping": true, "PlayOnAwake": true, "MaxParticles": 50, "RandomSeed": 9,
     "Space": "World",
     "StartLifetime": {"Min": 1, "Max": 1}, "StartSpeed": {"Min": 2, "Max": 4},
     "StartSize": {"Min": 0.2, "Max": 0.4}, "StartRotation": {"Min": 0, "Max": 90},
     "StartColor": {"Min": "#FFFFFF", "Max": "#FFFF00"},
     "RateOverTime": 10, "Bursts": [{"Time": 0.25, "Count": 3}],
     "Shape": {"Kind": "Cone", "Radius": 0.5, "Angle": 20},
     "Gravity": [0, -9.8, 0], "Drag": 0.5,
     "SizeOverLifetime": [[0, 1, -1, -1], [1, 0, -1, -1]],
     "ColorOverLifetime": [{"Time": 0, "Color": "#FFFFFFFF"}, {"Time": 1, "Color": "#FFFFFF00"}]
   }]},
  {"name": "Switch",
   "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Fountain"}, "Component": "engine.particles.ParticleSystem",
      "Method": "%METHOD%"}]}]}
]})";

std::string FountainCalling(const std::string& method) {
    // Works on a copy, so the shared constant keeps its marker for the next call. The 8 is the
    // length of %METHOD%; changing the marker means changing both, and a text without it makes
    // replace throw, because find then returns npos.
    std::string text = FOUNTAIN;
    text.replace(text.find("%METHOD%"), 8, method);
    return text;
}

TEST_F(ParticleContent, SceneFieldsReachTheSystemAndItPlaysOnAwake) {
    const auto result = Load(FountainCalling("Play"));
    ASSERT_TRUE(result.Parsed);
    // GoogleTest evaluates the streamed message only when the assertion fails, so front() is never
    // asked of an empty warning list.
    ASSERT_EQ(result.WarningCount, 0U) << LogSink().Messages(LogLevel::Warning).front();
    ParticleSystem* fountain = Find<ParticleSystem>("Fountain");
    ASSERT_NE(fountain, nullptr);

    EXPECT_EQ(fountain->Color, Color::Red());
    EXPECT_EQ(fountain->SortingOrder, 3);
    EXPECT_EQ(fountain->MaxParticles, 50);
    EXPECT_EQ(fountain->Space, SimulationSpace::World);
    EXPECT_EQ(fountain->StartSpeed.Max, 4.0f);
    EXPECT_EQ(fountain->StartColor.Max, Color::Yellow());
    EXPECT_EQ(fountain->Shape.Kind, EmitterShapeKind::Cone);
    EXPECT_EQ(fountain->Shape.Angle, 20.0f);
    ASSERT_EQ(fountain->Bursts.size(), 1U);
    EXPECT_EQ(fountain->Bursts[0].Count, 3);
    EXPECT_EQ(fountain->Gravity.y, -9.8f);
    EXPECT_EQ(fountain->SizeOverLifetime.KeyCount(), 2U);
    // The two keys run from 1 to 0 with slopes of -1, a straight line, so a quarter of the way
    // along gives 0.75.
    EXPECT_NEAR(fountain->SizeOverLifetime.Evaluate(0.25f), 0.75f, 1e-5f);
    EXPECT_EQ(fountain->ColorOverLifetime.Evaluate(0.5f), Color(1.0f, 1.0f, 1.0f, 0.5f));

    EXPECT_FALSE(fountain->IsPlaying()) << "play on awake waits for the system's start";
    Step(30);  // 0.5 s: five from the rate, three from the burst
    EXPECT_TRUE(fountain->IsPlaying());
    EXPECT_EQ(fountain->ParticleCount(), 8U);
    for (const Particle& particle : fountain->Particles()) {
        EXPECT_GE(particle.Size, 0.2f);
        EXPECT_LE(particle.Size, 0.4f);
        // Sideways reach is at most the 0.5 radius plus half a second at the top start speed of 4,
        // so 2.5 units either side of x = 2. Gravity pulls only downwards and drag only shortens
        // the way.
        EXPECT_NEAR(particle.Position.x, 2.0f, 0.5f + 4.0f * 0.5f) << "near the fountain";
    }
    // Frame 123 in all. The particles born from 1.1 s to 2.0 s are alive, and the looped burst is
    // not due again until 2.25 s.
    Step(93);  // 2.05 s: a steady ten of the rate; the burst's three have gone
    EXPECT_EQ(fountain->ParticleCount(), 10U);
}

TEST_F(ParticleContent, SceneEventsPlayStopAndClear) {
    struct Row {
        std::string method;
        std::size_t countAtOnce;
        bool playing;
        // 40 frames after the event, at 7/6 s: the rate's particles from 0.1 s and the burst's
        // from 0.25 s have lived 1.07 s and 0.92 s.
        std::size_t countLater;
    };
    // By 7/6 s only the particle born at 0.1 s has died, so Stop goes from 8 to 7, and it still
    // counts as playing while particles live. The rate adds six more from 0.6 s to 1.1 s: Play
    // ends with 7 + 6 = 13 and Clear with just the 6. Pause freezes ageing as well as emission and
    // keeps all 8. The two-second duration keeps a second burst out of the window.
    const std::vector<Row> rows = {
        {"Stop", 8, true, 7},   {"StopAndClear", 0, false, 0}, {"Clear", 0, true, 6},
        {"Pause", 8, false, 8}, {"Play", 8, true, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        const auto result = Load(FountainCalling(row.method));
        ASSERT_EQ(result.WarningCount, 0U);
        // Roots come in the order of the text: the fountain first, then the switch.
        ParticleSystem& fountain = *result.Roots[0]->GetComponent<ParticleSystem>();
        Step(30);
        ASSERT_EQ(fountain.ParticleCount(), 8U);
        result.Roots[1]->GetComponent<reflect_test::Probe>()->OnFire.Invoke();
        EXPECT_EQ(fountain.ParticleCount(), row.countAtOnce);
        EXPECT_EQ(fountain.IsPlaying(), row.playing);
        Step(40);
        EXPECT_EQ(fountain.ParticleCount(), row.countLater);
        // The rows share one engine, so this row's objects are switched off before the next pair
        // is loaded.
        for (const auto& root : result.Roots) {
            root->SetActive(false);
        }
    }
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(ParticleContent, BadValuesAreReportedAndLeaveDefaults) {
    const auto result = Load(R"({"objects": [
      {"name": "Fountain", "components": [{"type": "engine.particles.ParticleSystem",
        "Shape": {"Kind": "Donut"}, "SizeOverLifetime": [[0, 1, 0]],
        "ColorOverLifetime": "#FF0000", "Bursts": [{"Time": 0.5, "Count": 2.5}]}]}]})");
    ASSERT_TRUE(result.Parsed);
    // One warning for each bad value: the unknown shape kind, the size key with three numbers, the
    // colour curve that is not a list, and the fractional count.
    EXPECT_EQ(result.WarningCount, 4U);
    const ParticleSystem& fountain = *result.Roots[0]->GetComponent<ParticleSystem>();
    EXPECT_EQ(fountain.Shape.Kind, EmitterShapeKind::Cone);
    EXPECT_EQ(fountain.SizeOverLifetime.KeyCount(), 0U);
    EXPECT_TRUE(fountain.ColorOverLifetime.Empty());
    // A record keeps the members that read; the count falls back to none.
    ASSERT_EQ(fountain.Bursts.size(), 1U);
    EXPECT_EQ(fountain.Bursts[0].Time, 0.5f);
    EXPECT_EQ(fountain.Bursts[0].Count, 0);
}

}  // namespace
}  // namespace engine::particles
