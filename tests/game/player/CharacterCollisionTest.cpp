// The robot's bumps: a bumper body meets the ground at a known speed, and the collision events
// on it and below it answer by their impact ranges and layers, once per contact point, with
// sounds at the contact as loud as the impact.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "game/player/CharacterCollision.h"
#include "game/player/CharacterCollisionEvent.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

using engine::audio::AudioAction;
using CharacterBumps = testing::PlayerFixture;

// A box on layer 0 that moves only as it is set going, with three answers: soft and hard bumps
// against anything, and one that only hears layer 3.
const std::string BUMPER = R"({"name": "Bumper", "transform": {"position": [0, 2]},
  "components": [
    {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Mass": 5},
    {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]},
    {"type": "Pim.CharacterCollision", "MaxCollisionImpact": 10}],
  "children": [
    {"name": "Soft", "components": [{"type": "Pim.CharacterCollisionEvent", "Range": [0, 0.5],
                                     "SoundGroups": ["Thump"]}]},
    {"name": "Hard", "components": [{"type": "Pim.CharacterCollisionEvent", "Range": [0.5, 1],
                                     "SoundGroups": ["Clack"]}]},
    {"name": "OnlyLayer3", "components": [{"type": "Pim.CharacterCollisionEvent",
                                           "CollisionLayers": 8, "SoundGroups": ["Click"]}]}]})";

// Gives the loudness of each play of one sound group, in the order recorded. The length doubles as
// the number of plays, so one list checks both how often and how loudly an event answered.
std::vector<float> Volumes(const engine::audio::RecordingAudioBackend& backend,
                           const std::string& group) {
    std::vector<float> volumes;
    for (const auto& play : backend.RecordsOf(AudioAction::Play)) {
        if (play.Group == group) {
            volumes.push_back(play.Value);
        }
    }
    return volumes;
}

TEST_F(CharacterBumps, EachContactPointFiresTheEventsWhoseRangeAndLayersHoldTheImpact) {
    struct Row {
        const char* name;
        float speed;
        std::vector<float> soft;
        std::vector<float> hard;
    };
    // The expected volume is the speed divided by the bumper's MaxCollisionImpact of 10, capped at
    // 1: 3 / 10 = 0.3 falls in Soft's range, 8 / 10 = 0.8 in Hard's, and 25 / 10 is cut to 1,
    // which is still inside Hard's range.
    const std::vector<Row> rows = {
        {"a bump at 3 m/s: impact 0.3, twice for the two corners", 3.0F, {0.3F, 0.3F}, {}},
        {"at 8 m/s: impact 0.8", 8.0F, {}, {0.8F, 0.8F}},
        {"at 25 m/s the impact stops at 1", 25.0F, {}, {1.0F, 1.0F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an empty scene and an empty record list. Volumes reads everything
        // recorded since the last clear, so plays left from the first row would be counted in the
        // second.
        ClearScene();
        Backend().ClearRecords();
        Load(testing::GROUND + "," + BUMPER);
        Get<engine::physics2d::Body2D>("Bumper").SetVelocity({0.0F, -row.speed});
        // Ten frames last 0.2 s, so thirty last 0.6 s, in which even the slowest row can travel
        // 1.8 m.
        Step(30);
        // A failed ASSERT leaves only this lambda, so the other group is still checked. The size
        // check also keeps expected[i] within bounds.
        const auto near = [](const std::vector<float>& actual, const std::vector<float>& expected) {
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < actual.size(); ++i) {
                EXPECT_NEAR(actual[i], expected[i], 1e-3F);
            }
        };
        near(Volumes(Backend(), "Thump"), row.soft);
        near(Volumes(Backend(), "Clack"), row.hard);
        // OnlyLayer3 has the mask 8, which is bit 3 alone, and the ground is not on that layer.
        EXPECT_TRUE(Volumes(Backend(), "Click").empty());
    }
}

TEST_F(CharacterBumps, AnImpactOnARangeBoundAnswersAndOneJustOutsideDoesNot) {
    Load(BUMPER);
    const auto& soft = Get<CharacterCollisionEvent>("Soft");
    const auto& only3 = Get<CharacterCollisionEvent>("OnlyLayer3");
    struct Row {
        float impact;
        int layer;
        bool soft;
        bool only3;
    };
    // Soft covers 0 to 0.5 with both ends included, so 0 and 0.5 answer and 0.5001 does not. The
    // last row tells a layer number from a mask: OnlyLayer3's mask of 8 means layer 3, while layer
    // 8 would need bit 8, which is 256.
    for (const Row& row : std::vector<Row>{{0.0F, 3, true, true},
                                           {0.5F, 0, true, false},
                                           {0.5001F, 3, false, true},
                                           {0.25F, 8, true, false}}) {
        SCOPED_TRACE(row.impact);
        EXPECT_EQ(soft.Answers(row.impact, row.layer), row.soft);
        EXPECT_EQ(only3.Answers(row.impact, row.layer), row.only3);
    }
}

TEST_F(CharacterBumps, ABumperThatIgnoresTheGroundsLayerHearsNothing) {
    Load(testing::GROUND + "," + BUMPER);
    // Clears bit 8, the ground's layer, and leaves every other bit set. The mask belongs to the
    // bumper and not to its events, so it silences them all: 8 m/s would otherwise reach Hard with
    // an impact of 0.8.
    Get<CharacterCollision>("Bumper").CollisionLayers = ~(1U << 8U);
    Get<engine::physics2d::Body2D>("Bumper").SetVelocity({0.0F, -8.0F});
    Step(30);
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Play).size(), 0U);
}

TEST_F(CharacterBumps, AThrottledEventFiresAtMostMaxFiresTimesInItsPeriod) {
    Load(R"({"name": "Bell", "components": [{"type": "Pim.CharacterCollisionEvent",
              "Throttle": {"UseThrottle": true, "MaxFires": 2, "InTimePeriod": 1},
              "SoundGroups": ["Thump"]}]})");
    auto& bell = Get<CharacterCollisionEvent>("Bell");
    // Holds the running total of starts after each bump, so a refused bump shows as a repeated
    // number.
    std::vector<int> heard;
    for (int bump = 0; bump < 3; ++bump) {  // at 0, 0.2 and 0.4 s
        // The event is invoked directly, with no bodies or contacts, which leaves the throttle as
        // what decides between the bumps.
        bell.InvokeEvent(0.5F, {0.0F, 0.0F}, {0.0F, 1.0F});
        heard.push_back(Starts("Thump"));
        Step(10);
    }
    Step(25);  // 1.1 s after the first bump it has left the period
    // The bump at 0.2 s is now 0.9 s old and still within the period, but the one at 0 s is not,
    // so one of the two places is free and the total goes from 2 to 3.
    bell.InvokeEvent(0.5F, {0.0F, 0.0F}, {0.0F, 1.0F});
    heard.push_back(Starts("Thump"));
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 3}));
}

}  // namespace
}  // namespace Pim
