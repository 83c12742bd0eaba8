/*
 * Checks how many particles a system holds, how old they are and whether it reports itself as
 * playing or emitting. The tests set the fields of a system from the fixture, call Play, move time
 * on with engine frames or with Simulate, and compare the result with numbers worked out by hand.
 * Tests that want the total ever emitted use a lifetime of 100 s, so that no death hides a birth.
 * The table tests run their rows in one engine and switch each row's object off at its end, since
 * they do not destroy it and the next row steps the same engine.
 */
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/particles/ParticleFixture.h"

namespace engine::particles {
namespace {

class ParticleEmission : public testing::ParticleFixture {};

// With a rate of 10 and a lifetime of 1 s the count levels off at 10 and drains after the stop.
// The indices rely on the oldest particle coming first.
TEST_F(ParticleEmission, RateFillsToLifetimeTimesRateAndEmptiesAfterStop) {
    ParticleSystem& system = MakeSystem();
    system.RateOverTime = 10.0f;
    system.Play();

    Step(30);  // 0.5 s: particles due at 0.1, 0.2, ... 0.5
    EXPECT_EQ(system.ParticleCount(), 5U);
    EXPECT_NEAR(system.Particles()[0].Age, 0.4f, 1e-4f) << "the first is due at 0.1 s";
    // The fifth is born in the very frame that reaches 0.5 s, so its age is still about zero.
    EXPECT_NEAR(system.Particles()[4].Age, 0.0f, 1e-4f);

    Step(45);  // 1.25 s: twelve emitted, the two from before 0.25 s have lived their second
    EXPECT_EQ(system.ParticleCount(), 10U);
    for (const Particle& particle : system.Particles()) {
        EXPECT_LT(particle.Age, particle.Lifetime);
    }

    system.Stop(StopBehavior::StopEmitting);
    EXPECT_EQ(system.ParticleCount(), 10U) << "stopping leaves the particles out";
    EXPECT_TRUE(system.IsPlaying()) << "until the last one dies";
    // Now at 1.75 s: whatever was born by 0.75 s is dead, which leaves the five born from 0.8 to
    // 1.2 s.
    Step(30);
    EXPECT_EQ(system.ParticleCount(), 5U);
    // The last one was born at 1.2 s and dies at 2.2 s; 31 more frames reach about 2.27 s, and
    // with it gone the system stops playing.
    Step(31);
    EXPECT_EQ(system.ParticleCount(), 0U);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleEmission, RateIsEvenWhateverTheFrameTime) {
    // At 1/60 s ten per second owe 9.999999 particles after sixty frames, never exactly 10.
    ParticleSystem& system = MakeSystem();
    system.RateOverTime = 10.0f;
    // Nothing dies in the four seconds stepped here, so the count is the number emitted so far.
    system.StartLifetime = RandomRange::Constant(100.0f);
    system.Play();
    Step(60);
    // The exact count needs emission to tolerate the rounding described above: a plain cut to a
    // whole number would give 9.
    EXPECT_EQ(system.ParticleCount(), 10U);
    Step(60 * 3);
    EXPECT_EQ(system.ParticleCount(), 40U);
    // The stream keeps its spacing: each particle a tenth of a second younger than the one
    // before it.
    const auto particles = system.Particles();
    for (std::size_t i = 1; i < particles.size(); ++i) {
        EXPECT_NEAR(particles[i - 1].Age - particles[i].Age, 0.1f, 1e-3f) << i;
    }
}

// The long lifetime makes the count the sum of the bursts fired. At 150 frames, or 2.5 s, a
// looping cycle of 1 s has begun at 0, 1 and 2 s, so a burst of 5 gives 15. The row for 0.5 s uses
// 31 frames, one more than the time needs, so that rounding cannot decide it.
TEST_F(ParticleEmission, BurstsFireAtTheirTimeInEachCycle) {
    struct Row {
        std::string name;
        float duration;
        bool looping;
        std::vector<ParticleBurst> bursts;
        int frames;
        std::size_t expected;
        // A looping system still counts as emitting when it has no burst left to fire; a single
        // cycle does not once its duration is over.
        bool emitting;
    };
    const std::vector<Row> rows = {
        {"a burst at 0 fires in the first frame", 5.0f, true, {{0.0f, 5}}, 1, 5, true},
        {"a later burst waits for its time", 5.0f, true, {{0.5f, 3}}, 29, 0, true},
        {"and fires in the frame that reaches it", 5.0f, true, {{0.5f, 3}}, 31, 3, true},
        {"two bursts add up", 5.0f, true, {{0.0f, 2}, {0.25f, 4}}, 30, 6, true},
        {"a looping cycle fires again", 1.0f, true, {{0.0f, 5}}, 150, 15, true},
        {"a single cycle fires once", 1.0f, false, {{0.0f, 5}}, 150, 5, false},
        {"a burst past the duration never fires", 1.0f, true, {{1.5f, 5}}, 150, 0, true},
        {"a zero count emits nothing", 5.0f, true, {{0.0f, 0}}, 10, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& system = MakeSystem(row.name);
        system.StartLifetime = RandomRange::Constant(100.0f);
        system.Duration = row.duration;
        system.Looping = row.looping;
        system.Bursts = row.bursts;
        system.Play();
        Step(row.frames);
        EXPECT_EQ(system.ParticleCount(), row.expected);
        EXPECT_EQ(system.IsEmitting(), row.emitting);
        // The object outlives its row, so it is switched off before the next row steps the engine.
        system.GetGameObject().SetActive(false);
    }
}

// Emitting and playing end at different moments: emitting with the duration at 0.5 s, playing with
// the last particle at about 1 s. The checks at 0.75 s fall between the two.
TEST_F(ParticleEmission, SingleCycleStopsPlayingWithItsLastParticle) {
    ParticleSystem& system = MakeSystem();
    system.Duration = 0.5f;
    system.Looping = false;
    system.Bursts = {{0.0f, 4}};
    system.Play();
    Step(45);  // past the duration: no more emission, the burst still alive
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 4U);
    // 65 frames in all are about 1.08 s, past the lifetime of the burst born at the start.
    Step(20);  // past the particles' second
    EXPECT_EQ(system.ParticleCount(), 0U);
    EXPECT_FALSE(system.IsPlaying());

    // The finished cycle must not count against this one: the burst at 0 has to fire again in the
    // first frame.
    system.Play();
    Step();
    EXPECT_EQ(system.ParticleCount(), 4U) << "a new play starts a new cycle";
}

// Each row starts from five particles at 0.5 s, acts once, and is checked both at once and after
// 30 more frames. Five more fall due in that time if emission goes on. The pause row shows that a
// paused system is not playing yet still counts as emitting.
TEST_F(ParticleEmission, StopClearAndPauseTellApart) {
    struct Row {
        std::string name;
        std::function<void(ParticleSystem&)> act;
        std::size_t countAtOnce;
        bool playing;
        bool emitting;
        // After another 0.5 s of frames.
        std::size_t countLater;
    };
    const std::vector<Row> rows = {
        {"stop emitting: the five live on, none added",
         [](ParticleSystem& s) { s.Stop(StopBehavior::StopEmitting); }, 5, true, false, 5},
        {"stop and clear: gone at once, not playing",
         [](ParticleSystem& s) { s.Stop(StopBehavior::StopEmittingAndClear); }, 0, false, false, 0},
        {"clear: gone at once, emitting goes on", [](ParticleSystem& s) { s.Clear(); }, 0, true,
         true, 5},
        {"pause: held as they are", [](ParticleSystem& s) { s.Pause(); }, 5, false, true, 5},
        {"play again while playing changes nothing", [](ParticleSystem& s) { s.Play(); }, 5, true,
         true, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& system = MakeSystem(row.name);
        system.RateOverTime = 10.0f;
        system.StartLifetime = RandomRange::Constant(100.0f);
        system.Play();
        Step(30);
        ASSERT_EQ(system.ParticleCount(), 5U);
        row.act(system);
        // No frame runs between the act and these checks, so the change must show without waiting
        // for an update.
        EXPECT_EQ(system.ParticleCount(), row.countAtOnce);
        EXPECT_EQ(system.IsPlaying(), row.playing);
        EXPECT_EQ(system.IsEmitting(), row.emitting);
        Step(30);
        EXPECT_EQ(system.ParticleCount(), row.countLater);
        system.GetGameObject().SetActive(false);
    }
}

TEST_F(ParticleEmission, PauseHoldsAgesAndPlayResumesTheStream) {
    ParticleSystem& system = MakeSystem();
    system.RateOverTime = 10.0f;
    system.StartLifetime = RandomRange::Constant(100.0f);
    // A speed other than zero makes the position check mean something, since a particle at rest
    // would pass it while time ran on.
    system.StartSpeed = RandomRange::Constant(2.0f);
    system.Play();
    Step(30);
    system.Pause();
    // A copy, because Particles() gives access to the system's own particles and would show the
    // later state.
    const std::vector<Particle> held(system.Particles().begin(), system.Particles().end());
    Step(60);
    ASSERT_EQ(system.ParticleCount(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        // Compared exactly: a pause may not add even a tiny amount to the age.
        EXPECT_EQ(system.Particles()[i].Age, held[i].Age);
        EXPECT_EQ(system.Particles()[i].Position, held[i].Position);
    }
    EXPECT_TRUE(system.IsPaused());

    system.Play();
    EXPECT_FALSE(system.IsPaused());
    Step(6);  // the sixth is due 0.1 s after the fifth, as if the pause never was
    EXPECT_EQ(system.ParticleCount(), 6U);
    EXPECT_NEAR(system.Particles()[0].Age, 0.5f, 1e-4f);
}

// Runs two systems with equal settings and the fixture's fixed seed over the same 0.75 s, one
// through 45 frames and one through a single Simulate call. Both end with seven particles from the
// rate, due at 0.1 to 0.7 s, and three from the burst, ten in all.
TEST_F(ParticleEmission, SimulateAdvancesLikeFramesInAnyState) {
    ParticleSystem& stepped = MakeSystem("Stepped");
    ParticleSystem& simulated = MakeSystem("Simulated");
    for (ParticleSystem* system : {&stepped, &simulated}) {
        system->RateOverTime = 10.0f;
        system->StartSpeed = {1.0f, 3.0f};
        system->Bursts = {{0.25f, 3}};
        system->Play();
    }
    // Paused first, so that the 45 frames below move the other system and leave this one to
    // Simulate.
    simulated.Pause();
    simulated.Simulate(0.75f);
    Step(45);

    EXPECT_TRUE(simulated.IsPaused()) << "simulating leaves the play state alone";
    ASSERT_EQ(simulated.ParticleCount(), stepped.ParticleCount());
    ASSERT_EQ(simulated.ParticleCount(), 10U);
    for (std::size_t i = 0; i < stepped.ParticleCount(); ++i) {
        SCOPED_TRACE(i);
        const Particle& a = stepped.Particles()[i];
        const Particle& b = simulated.Particles()[i];
        EXPECT_NEAR(a.Age, b.Age, 1e-4f);
        EXPECT_NEAR(glm::length(a.Position - b.Position), 0.0f, 1e-4f);
        EXPECT_EQ(a.Velocity, b.Velocity) << "the same seed gives the same particles";
    }

    // A time that is negative, zero or not finite must change nothing: the count stays 10 and the
    // oldest, born at 0.1 s, stays 0.65 s old.
    for (const float bad : {-1.0f, 0.0f, std::nanf(""), INFINITY}) {
        simulated.Simulate(bad);
    }
    EXPECT_EQ(simulated.ParticleCount(), 10U);
    EXPECT_NEAR(simulated.Particles()[0].Age, 0.65f, 1e-4f);

    // Ends, in a bounded number of long steps, holding what a second of emission gives: about
    // ten of the rate (times that far out are coarse) and the burst's three at most.
    simulated.Simulate(1e12f);
    EXPECT_LE(simulated.ParticleCount(), 15U);
}

// After the stop, Simulate still ages and removes particles but adds none, and it ends the playing
// state with the last of them. The clock runs 0.5, 0.95, 1.15 and 1.65 s, and the births at 0.1 to
// 0.5 s end between 1.1 and 1.5 s.
TEST_F(ParticleEmission, SimulateOfAStoppedSystemOnlyAgesWhatIsOut) {
    ParticleSystem& system = MakeSystem();
    system.RateOverTime = 10.0f;
    system.Play();
    system.Simulate(0.5f);  // born at 0.1, 0.2, ... 0.5
    system.Stop(StopBehavior::StopEmitting);
    system.Simulate(0.45f);
    EXPECT_EQ(system.ParticleCount(), 5U) << "none added, none old enough to die";
    system.Simulate(0.2f);
    EXPECT_EQ(system.ParticleCount(), 4U) << "the one born at 0.1 s has had its second";
    system.Simulate(0.5f);
    EXPECT_EQ(system.ParticleCount(), 0U);
    EXPECT_FALSE(system.IsPlaying());
}

// No frame is stepped here, so whatever the counts show was emitted by the one Simulate call on
// the parent. The inactive system hangs below the active child, which shows that the walk goes
// deeper than one level without waking what is switched off.
TEST_F(ParticleEmission, SimulateReachesTheSystemsBelowWhenAsked) {
    struct Row {
        std::string name;
        ParticleChildren children;
        std::size_t parentCount;
        std::size_t childCount;
        std::size_t inactiveCount;
    };
    const std::vector<Row> rows = {
        {"this one only", ParticleChildren::Exclude, 2, 0, 0},
        {"and the active ones below", ParticleChildren::Include, 2, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& parent = MakeSystem(row.name);
        ParticleSystem& child = MakeSystem("Child");
        ParticleSystem& inactive = MakeSystem("Inactive");
        child.GetTransform().SetParent(&parent.GetTransform());
        inactive.GetTransform().SetParent(&child.GetTransform());
        for (ParticleSystem* system : {&parent, &child, &inactive}) {
            system->Bursts = {{0.0f, 2}};
            system->Play();
        }
        inactive.GetGameObject().SetActive(false);
        parent.Simulate(0.1f, row.children);
        EXPECT_EQ(parent.ParticleCount(), row.parentCount);
        EXPECT_EQ(child.ParticleCount(), row.childCount);
        EXPECT_EQ(inactive.ParticleCount(), row.inactiveCount);
        parent.GetGameObject().SetActive(false);
    }
}

// Compares runs with equal and different seeds, with speed, size and color all drawn from ranges
// so that each depends on the random numbers.
TEST_F(ParticleEmission, SeedsRepeatAndDiffer) {
    const auto particlesOf = [&](const std::uint32_t seed) {
        ParticleSystem& system = MakeSystem("Seed " + std::to_string(seed));
        // Set before Play, so that the run about to start uses it.
        system.RandomSeed = seed;
        system.StartSpeed = {1.0f, 5.0f};
        system.StartSize = {0.1f, 0.5f};
        system.StartColor = {Color::Red(), Color::Blue()};
        system.Bursts = {{0.0f, 8}};
        system.Play();
        system.Simulate(0.1f);
        // Copied out because the stop below clears the system.
        std::vector<Particle> out(system.Particles().begin(), system.Particles().end());
        system.Stop(StopBehavior::StopEmittingAndClear);
        system.Play();
        system.Simulate(0.1f);
        // Index 7 is the last of the eight, so the replay has to match to the end of the burst.
        EXPECT_EQ(system.Particles()[7].Velocity, out[7].Velocity) << "a replay repeats";
        return out;
    };
    const std::vector<Particle> first = particlesOf(11);
    const std::vector<Particle> again = particlesOf(11);
    const std::vector<Particle> other = particlesOf(12);
    ASSERT_EQ(first.size(), 8U);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Velocity, again[i].Velocity);
        EXPECT_EQ(first[i].Size, again[i].Size);
        EXPECT_EQ(first[i].Color, again[i].Color);
    }
    EXPECT_NE(first[0].Velocity, other[0].Velocity);
    EXPECT_NE(first[1].Velocity, first[0].Velocity) << "each particle draws anew";
}

// The lifetime of 0.9 s is chosen to lie between the second cycle at 0.5 s and the third at 1 s.
// The second burst therefore finds the cap of 3 still full, and the third finds it empty.
TEST_F(ParticleEmission, MaxParticlesDropsNewOnesUntilRoomIsMade) {
    ParticleSystem& system = MakeSystem();
    system.MaxParticles = 3;
    system.StartLifetime = RandomRange::Constant(0.9f);
    system.Duration = 0.5f;
    system.Bursts = {{0.0f, 10}};
    system.Play();
    Step();
    EXPECT_EQ(system.ParticleCount(), 3U);
    Step(30);  // the next cycle's burst finds no room
    EXPECT_EQ(system.ParticleCount(), 3U);
    Step(30);  // the first three died at 0.9 s; the third cycle's burst fills up again
    EXPECT_EQ(system.ParticleCount(), 3U);
    // A low age tells the new particles from the old ones, which the count alone cannot do.
    EXPECT_LT(system.Particles()[0].Age, 0.1f);

    std::vector<Particle> many(5);
    // Writing particles in obeys the cap as well: of five given, three are kept.
    system.SetParticles(many);
    EXPECT_EQ(system.ParticleCount(), 3U);
    system.MaxParticles = -1;
    Step(30);
    // A cap below the current count blocks births but does not remove the particles already out.
    EXPECT_EQ(system.ParticleCount(), 3U) << "a negative cap holds no new ones";
}

// One frame is enough for these rows, since each setting would do its harm in the first update.
// The values are set before Play.
TEST_F(ParticleEmission, OutlandishSettingsStayBounded) {
    struct Row {
        std::string name;
        std::function<void(ParticleSystem&)> set;
        std::size_t expected;
        bool emitting;
    };
    const std::vector<Row> rows = {
        {"a rate past any count fills to the cap",
         [](ParticleSystem& s) {
             // One frame of this rate owes about 1.7e28 particles, more than a 64-bit integer
             // holds, so the amount has to be limited before it is turned into a count.
             s.RateOverTime = 1e30f;
             s.MaxParticles = 50;
         },
         50, true},
        {"a burst of billions fills to the cap",
         [](ParticleSystem& s) {
             // The largest 32-bit signed value: adding even one to it as an int would overflow.
             s.Bursts = {{0.0f, 2147483647}};
             s.MaxParticles = 50;
         },
         50, true},
        {"a cap past the limit holds the limit",
         [](ParticleSystem& s) {
             s.Bursts = {{0.0f, ParticleSystem::PARTICLE_LIMIT * 2}};
             s.MaxParticles = 2147483647;
         },
         ParticleSystem::PARTICLE_LIMIT, true},
        {"a negative burst emits nothing",
         [](ParticleSystem& s) {
             s.Bursts = {{0.0f, -5}};
         },
         0, true},
        {"a NaN duration is the shortest cycle",
         [](ParticleSystem& s) {
             // The cycle is over within the first frame, yet its burst at 0 still fires, so one
             // particle is out while emitting is already false.
             s.Duration = std::nanf("");
             s.Looping = false;
             s.Bursts = {{0.0f, 1}};
         },
         1, false},
        {"a NaN burst time never fires",
         [](ParticleSystem& s) {
             // Comparisons with NaN are false, so no moment counts as having reached this time.
             s.Bursts = {{std::nanf(""), 4}};
         },
         0, true},
        {"a NaN lifetime dies at birth",
         [](ParticleSystem& s) {
             s.StartLifetime = RandomRange::Constant(std::nanf(""));
             s.Bursts = {{0.0f, 4}};
         },
         0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& system = MakeSystem(row.name);
        row.set(system);
        system.Play();
        Step();
        EXPECT_EQ(system.ParticleCount(), row.expected);
        EXPECT_EQ(system.IsEmitting(), row.emitting);
        system.GetGameObject().SetActive(false);
    }
}

// Particles() hands out the live particles for writing, and the next step must start from what was
// written.
TEST_F(ParticleEmission, WrittenParticlesAreWhatTheNextStepMoves) {
    ParticleSystem& system = MakeSystem();
    system.StartLifetime = RandomRange::Constant(10.0f);
    system.Bursts = {{0.0f, 3}};
    system.Play();
    Step();
    ASSERT_EQ(system.ParticleCount(), 3U);

    system.Particles()[0].Velocity = {6.0f, 0.0f, 0.0f};
    // An age equal to the lifetime already counts as dead, so the next step removes this one and
    // leaves two.
    system.Particles()[1].Age = system.Particles()[1].Lifetime;  // ends its life
    const glm::vec3 before = system.Particles()[0].Position;
    Step();
    ASSERT_EQ(system.ParticleCount(), 2U);
    // At 6 units a second, one frame of 1/60 s moves it by 0.1.
    EXPECT_NEAR(system.Particles()[0].Position.x - before.x, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace engine::particles
