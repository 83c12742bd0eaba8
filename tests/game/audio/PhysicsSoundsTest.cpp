// Sounds made by physics and areas, as stories of physics steps through scene text: boxes that
// hit the floor and slide along it, a rolling body that stops, a hinge at its stops, an area that
// chirps at random points and one that hums as the listener comes near. What is heard is read
// from the recording back end: which group started, at what volume, and when it stopped.

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/Body2DSoundClip.h"
#include "game/audio/CollisionSound.h"
#include "game/audio/ScrollViewSoundTrigger.h"
#include "game/audio/SoundArea.h"
#include "tests/game/audio/PhysicsAudioFixture.h"

namespace Pim {
namespace {

using engine::audio::AudioAction;
using engine::physics2d::Body2D;
using PhysicsSounds = Audio::testing::PhysicsAudioFixture;

// The centre lies half a metre below the origin and the box is 1 high and 10 wide, so the top face
// is at y = 0 and runs from x = -5 to x = 5. The positions and step counts of the box stories are
// worked out from these edges.
const std::string FLOOR = R"({"name": "Floor", "transform": {"position": [0, -0.5]},
    "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [10, 1], "Friction": 0}]})";

// `position` is JSON text such as "[0, 2, -5]" and is spliced in without quotes, so it must be a
// complete array.
std::string Listener(const std::string& position) {
    return R"({"name": "Ears", "transform": {"position": )" + position +
           R"(}, "components": [{"type": "engine.audio.AudioListener"}]})";
}

// A 1 x 1 box without gravity, thumping and scraping.
const std::string BOX = R"({"name": "Box", "transform": {"position": [0, 2]}, "components": [
    {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Mass": 2, "LinearDrag": 0},
    {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1], "Friction": 0},
    {"type": "Pim.CollisionSound", "PlayAt": {"ref": "Box"}, "MaxVolumeImpactMagnitude": 10,
     "Sound": {"SoundGroups": [{"SoundGroup": "Thump"}]}}]})";

// With no gravity and no drag the box lands at the speed it was given, and the strength is that
// speed over MaxVolumeImpactMagnitude: 5 / 10 gives 0.5, while 20 / 10 gives 2, which is held at
// 1.
TEST_F(PhysicsSounds, AnImpactThumpsAsHardAsItHitWithinReachOfTheListener) {
    struct Row {
        const char* name;
        float speed;
        const char* ears;
        float volume;
    };
    const std::vector<Row> rows = {
        {"5 m/s of 10: half strength", 5.0F, "[0, 2, -5]", 0.5F},
        {"20 m/s: full strength", 20.0F, "[0, 2, -5]", 1.0F},
        {"beyond MaxDistance: silent", 5.0F, "[30, 2, -5]", -1.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The records are kept between rows, so Volume looks up the newest thump of all rows so
        // far. The silent row reads -1 because the voice of the row before no longer sounds once
        // its scene is cleared.
        ClearScene();
        Load(FLOOR + "," + BOX + "," + Listener(row.ears));
        Get<Body2D>("Box").SetVelocity({0.0F, -row.speed});
        // Twenty steps are 0.4 s. The box's lower face starts at y = 1.5, so even at 5 m/s it
        // needs just 0.3 s to reach the floor.
        Step(20);
        EXPECT_NEAR(Volume("Thump"), row.volume, 1e-3F);
    }
}

TEST_F(PhysicsSounds, ASlideScrapesAfterItsThresholdAndFadesOnceItLeavesTheSurface) {
    Load(FLOOR + "," + Listener("[0, 0, -5]") + "," + BOX);
    auto& sound = Get<CollisionSound>("Box");
    // Set on the live component before the first step, because the shared box text gives no
    // sliding sound.
    sound.SlidingSound.SoundGroups.emplace_back("Scrape");
    sound.SlidingSmoothTime = 0.2F;
    auto& box = Get<Body2D>("Box");
    // Half the box's height above the floor's top, so it touches without pressing in, and far
    // enough left to slide 8.5 m before its last corner leaves the floor at x = 5.5.
    box.SetPosition({-3.0F, 0.5F});
    Step(10);
    // Resting: a speed below 0.01 m/s makes no sound.
    EXPECT_EQ(Starts("Scrape"), 0);
    EXPECT_FLOAT_EQ(sound.CurrentSlidingStrength(), 0.0F);
    box.SetVelocity({2.0F, 0.0F});
    Step(4);
    EXPECT_EQ(Starts("Scrape"), 0);  // 0.08 s: not yet a slide that sounds
    Step(20);
    // 2 m/s against MaxSlidingVelocity 1: strength 4, which the clip holds at 1.
    EXPECT_FLOAT_EQ(Volume("Scrape"), 1.0F);
    // The component reports its strength before the clip limits it, so a 4 can be told from a 1
    // here. The margin leaves room for the smoothing.
    EXPECT_GT(sound.CurrentSlidingStrength(), 3.0F);
    // Off the floor's end at x = 5, the scrape fades and stops.
    Step(185);
    EXPECT_GT(sound.CurrentSlidingStrength(), 3.0F);  // at x = 5.4, half over the edge
    // Fifteen more steps of 0.04 m bring the centre to x = 5.96. The last corner left the floor
    // about 0.23 s before that, a little over the smoothing time of 0.2 s, so the fade has begun
    // but is not finished.
    Step(15);
    EXPECT_GT(sound.CurrentSlidingStrength(), 0.001F);  // off it and fading
    EXPECT_LT(sound.CurrentSlidingStrength(), 3.0F);
    // A strength falling from 4 is held at 1 until it drops below that, so the first part of the
    // fade does not show in the volume.
    EXPECT_FLOAT_EQ(Volume("Scrape"), 1.0F);
    Step(100);
    EXPECT_LT(sound.CurrentSlidingStrength(), 0.001F);
    EXPECT_EQ(Volume("Scrape"), -1.0F);
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Stop).size(), 1U);
}

// Strength is speed times VelocityToStrength, 5 * 0.1 = 0.5, and without gravity or drag the ball
// keeps its speed until the story changes it.
TEST_F(PhysicsSounds, ARollingBodyRumblesUntilItHasBeenStillAFewStepsThenSettles) {
    Load(Listener("[0, 0, -5]") + R"(, {"name": "Ball", "components": [
        {"type": "engine.physics2d.Body2D", "GravityScale": 0, "LinearDrag": 0},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5},
        {"type": "Pim.Body2DSoundClip", "UseAllForces": true, "VelocityToStrength": 0.1,
         "Clip": {"SoundGroups": [{"SoundGroup": "Rumble"}]},
         "StartMoveSound": {"SoundGroups": [{"SoundGroup": "Start"}]},
         "StationarySound": {"SoundGroups": [{"SoundGroup": "Settle"}]}}]})");
    auto& ball = Get<Body2D>("Ball");
    ball.SetVelocity({5.0F, 0.0F});
    Step(4);  // four moving steps at strength 0.5
    EXPECT_FLOAT_EQ(Volume("Start"), 0.5F);
    EXPECT_FLOAT_EQ(Volume("Rumble"), 0.5F);
    ball.SetVelocity({0.0F, 0.0F});
    Step(3);  // NumOfFramesStationary: the rumble goes on through three still steps
    EXPECT_TRUE(Get<Body2DSoundClip>("Ball").IsMoving());
    EXPECT_FLOAT_EQ(Volume("Rumble"), 0.5F);
    EXPECT_EQ(Starts("Settle"), 0);
    // The fourth still step goes past the allowance. The settling sound is then played at (4 *
    // 0.5) / 10 = 0.2, not at the 0 that the present speed would give.
    Step(1);
    EXPECT_FALSE(Get<Body2DSoundClip>("Ball").IsMoving());
    EXPECT_EQ(Volume("Rumble"), -1.0F);
    // The average of the last ten strengths, divided by ten with only four kept.
    EXPECT_FLOAT_EQ(Volume("Settle"), 0.2F);
    EXPECT_EQ(Starts("Start"), 1);
}

TEST_F(PhysicsSounds, ABodyOutOfTheListenersReachIsStillAndSilent) {
    Load(Listener("[100, 0, 0]") + R"(, {"name": "Ball", "components": [
        {"type": "engine.physics2d.Body2D", "GravityScale": 0},
        {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5},
        {"type": "Pim.Body2DSoundClip", "VelocityToStrength": 1,
         "Clip": {"SoundGroups": [{"SoundGroup": "Rumble"}]}}]})");
    // At a factor of 1 this speed would give a strength of 5, so the silence comes from the 100 m
    // to the listener and not from a ball too slow to hear.
    Get<Body2D>("Ball").SetVelocity({5.0F, 0.0F});
    Step(10);
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Play).size(), 0U);
}

TEST_F(PhysicsSounds, AHingeClicksAtTheStopItSwingsIntoAndNeverWithoutLimits) {
    struct Row {
        const char* name;
        float motorSpeed;
        bool limits;
        int upper;
        int lower;
    };
    const std::vector<Row> rows = {
        {"up into the upper stop", 60.0F, true, 1, 0},
        {"down into the lower stop", -60.0F, true, 0, 1},
        {"no limits: never", 60.0F, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // Starts counts the plays since the last clear. Without this, the click of the first row
        // would still be counted in the second, which expects none.
        Backend().ClearRecords();
        // The row's values become JSON text: std::to_string writes 60.0F as 60.000000, a valid
        // number, and the limits switch has to be spelled true or false.
        Load(R"({"name": "Lever", "components": [
            {"type": "engine.physics2d.Body2D", "GravityScale": 0, "Mass": 1},
            {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 0.2]},
            {"type": "engine.physics2d.HingeJoint2D", "UseMotor": true,
             "Motor": {"MotorSpeed": )" +
             std::to_string(row.motorSpeed) + R"(, "MaxMotorTorque": 1000},
             "UseLimits": )" +
             (row.limits ? "true" : "false") + R"(, "Limits": {"Min": -10, "Max": 10}},
            {"type": "Pim.HingeSoundClip", "VelocityToStrength": 0.01,
             "UpperLimitSound": {"SoundGroups": [{"SoundGroup": "Click"}]},
             "LowerLimitSound": {"SoundGroups": [{"SoundGroup": "Clack"}]}}]})");
        // One second, in which the motor drives the lever to its stop and goes on pushing against
        // it.
        Step(50);
        EXPECT_EQ(Starts("Click"), row.upper);
        EXPECT_EQ(Starts("Clack"), row.lower);
    }
}

TEST_F(PhysicsSounds, ARandomAreaChirpsOncePerIntervalAtPointsInsideItsBox) {
    // With the fixture's 1000 s the first voice would still run at the next chirp, and a clip
    // re-tunes a running voice instead of starting another, so one play would be recorded and not
    // four.
    Backend().VoiceSeconds = 0.1;  // each chirp is a voice of its own
    // Equal ends for the interval and for the strength leave the point as the one random thing,
    // which is checked by range: a 4 x 2 box around (10, 0) spans x from 8 to 12 and y from -1 to
    // 1.
    Load(R"({"name": "Meadow", "transform": {"position": [10, 0]}, "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 2], "IsTrigger": true},
        {"type": "Pim.Audio.RandomAreaSound", "MinInterval": 1, "MaxInterval": 1,
         "StrengthRange": [0.5, 0.5], "Sound": {"SoundGroups": [{"SoundGroup": "Hum"}]}}]})");
    Step(151);  // 3.02 s: at the first frame, then after 1, 2 and 3 s
    const auto plays = Backend().RecordsOf(AudioAction::Play);
    ASSERT_EQ(plays.size(), 4U);
    for (const auto& play : plays) {
        ASSERT_TRUE(play.Position.has_value());
        EXPECT_GE(play.Position->x, 8.0F);
        EXPECT_LE(play.Position->x, 12.0F);
        EXPECT_GE(play.Position->y, -1.0F);
        EXPECT_LE(play.Position->y, 1.0F);
    }
    for (const auto& volume : Backend().RecordsOf(AudioAction::Volume)) {
        EXPECT_FLOAT_EQ(volume.Value, 0.5F);
    }
}

TEST_F(PhysicsSounds, AnAreaHumsAtTheListenerInsideItAndStopsWhenTheListenerWalksAway) {
    // The box spans x from -2 to 2 and y from -1 to 1, so the listener begins inside it and the
    // source sits exactly where the listener is.
    Load(Listener("[1, 0.5, 0]") + R"(, {"name": "Pond", "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 2], "IsTrigger": true},
        {"type": "Pim.Audio.SoundArea", "MinDistanceToActivate": 5, "Strength": 0.7,
         "Sound": {"SoundGroups": [{"SoundGroup": "Hum"}]}}]})");
    Step(1);
    const auto& area = Get<Audio::SoundArea>("Pond");
    ASSERT_NE(area.SoundSource(), nullptr);
    EXPECT_EQ(area.SoundSource()->GetGameObject().Name(), "Sound");
    EXPECT_EQ(area.SoundSource()->Position(), glm::vec3(1.0F, 0.5F, 0.0F));
    EXPECT_FLOAT_EQ(Volume("Hum"), 0.7F);
    // Along the edge: 4 m past the right side the source stays on the edge, still in reach.
    Object("Ears").GetTransform().SetPosition({6.0F, 0.5F, 0.0F});
    Step(1);
    EXPECT_EQ(area.SoundSource()->Position(), glm::vec3(2.0F, 0.5F, 0.0F));
    EXPECT_FLOAT_EQ(Volume("Hum"), 0.7F);
    // From x = 8 the nearest point of the box is 6 m away, past MinDistanceToActivate of 5; from x
    // = 6 it was 4 m.
    Object("Ears").GetTransform().SetPosition({8.0F, 0.5F, 0.0F});
    Step(1);
    EXPECT_EQ(Volume("Hum"), -1.0F);
    // The voice followed its source from the inside to the edge and was not started again there.
    EXPECT_EQ(Starts("Hum"), 1);
}

TEST_F(PhysicsSounds, AnAreaWithoutAListenerSaysSoEachStepAndPlaysNothing) {
    Load(R"({"name": "Pond", "components": [
        {"type": "engine.physics2d.BoxCollider2D", "Size": [4, 2], "IsTrigger": true},
        {"type": "Pim.Audio.SoundArea", "Sound": {"SoundGroups": [{"SoundGroup": "Hum"}]}}]})");
    Step(3);
    // Comparing the whole list checks the number of warnings and their text together. Load looks
    // at the loader's own warnings before any step runs, so these do not fail it.
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>(3, "[Pond:Pim.Audio.SoundArea] No audio listener in scene"));
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Play).size(), 0U);
}

TEST_F(PhysicsSounds, ASwipedListWhooshesWithItsSpeedAndFallsSilentWhenItStops) {
    // The fixture registers physics, framework and audio types but no UI ones, and the scene text
    // names UI components, so this comes before Load.
    engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance());
    Load(R"({"name": "Canvas", "components": [{"type": "engine.ui.Canvas",
                                               "ScaleMode": "ConstantPixelSize"}],
      "children": [{"name": "List", "components": [
        {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
         "Pivot": [0, 0], "AnchoredPosition": [100, 100], "SizeDelta": [200, 100]},
        {"type": "engine.ui.ScrollView", "Content": {"ref": "Canvas/List/Items"},
         "Horizontal": false},
        {"type": "Pim.ScrollViewSoundTrigger", "SoundSmoothTime": 0.05,
         "SwipeSound": {"SoundGroups": [{"SoundGroup": "Scrape"}]}}],
       "children": [{"name": "Items", "components": [
         {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1],
          "Pivot": [0, 1], "SizeDelta": [200, 400]}]}]}]})");
    auto& canvas = Get<engine::ui::Canvas>("Canvas");
    canvas.SetScreenSize({1280.0F, 720.0F});
    canvas.UpdateLayout();
    auto& list = Get<engine::ui::ScrollView>("List");
    Step(2);
    EXPECT_EQ(Starts("Scrape"), 0);
    // A swipe of 0.001 of the list a frame: a target of 0.2, reached within the smoothing.
    float position = list.NormalizedPosition().y;
    // Starting from the list's own position keeps the first change as small as the rest. Twenty
    // frames are 0.4 s, eight times SoundSmoothTime, so the strength has time to settle.
    for (int frame = 0; frame < 20; ++frame) {
        position -= 0.001F;
        list.SetNormalizedPosition({0.0F, position});
        Step(1);
    }
    EXPECT_NEAR(Get<ScrollViewSoundTrigger>("List").Strength(), 0.2F, 0.01F);
    EXPECT_NEAR(Volume("Scrape"), 0.2F, 0.01F);
    // One frame without a new position ends the voice outright; the smoothing does not draw the
    // sound out.
    Step(1);
    EXPECT_EQ(Volume("Scrape"), -1.0F);
    EXPECT_EQ(Starts("Scrape"), 1);
}

}  // namespace
}  // namespace Pim
