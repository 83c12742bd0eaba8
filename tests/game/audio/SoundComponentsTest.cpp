/*
 * Runs the sound components and the sound group helpers on objects built in code, and reads the
 * outcome from the recording back end. Components that act on waking are added to an inactive
 * object, given their fields, and then activated, so that they wake with their settings in place.
 * Engine steps supply the time for delays and periods. Records pile up until they are cleared, so
 * a test clears them, or notes their number, where it needs the effect of one request alone.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/BusSoundAdjuster.h"
#include "game/audio/ParameterSoundClip.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/audio/PlaySounds.h"
#include "game/audio/SoundGroupExtensions.h"
#include "game/audio/SoundTest.h"
#include "tests/game/audio/GameAudioFixture.h"

namespace Pim {
namespace {

using engine::audio::AudioAction;
using SoundComponentsTest = Audio::testing::GameAudioFixture;

// The names are in the order the plays were recorded since the last clear, and a group stays
// listed after its voice has ended.
std::vector<std::string> PlayedGroups(const engine::audio::RecordingAudioBackend& backend) {
    std::vector<std::string> groups;
    for (const auto& play : backend.RecordsOf(AudioAction::Play)) {
        groups.push_back(play.Group);
    }
    return groups;
}

TEST_F(SoundComponentsTest, PlaySoundClipPlaysOnAwakeAfterItsDelayAndStopsWhenDisabled) {
    engine::GameObject& object = engine::GameObject::Create("Radio");
    // Inactive while the fields are filled in; otherwise the component could wake before
    // PlayOnAwake and its delay are set.
    object.SetActive(false);
    auto& player = object.AddComponent<Audio::PlaySoundClip>();
    player.PlayOnAwake = true;
    player.DelayPlayOnAwake = 0.5F;
    player.DefaultStrength = 0.6F;
    player.Clip.SoundGroups.emplace_back("Motor");
    object.SetActive(true);
    StepSeconds(0.4);
    EXPECT_EQ(Count(AudioAction::Play), 0U);
    // 0.6 s in all: the delay of 0.5 s lies between the two checks, with a margin of 0.1 s on
    // either side.
    StepSeconds(0.2);
    ASSERT_EQ(Count(AudioAction::Play), 1U);
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Volume).back().Value, 0.6F);
    player.SetEnabled(false);
    EXPECT_FALSE(player.Clip.IsPlaying());
    EXPECT_EQ(Count(AudioAction::Stop), 1U);
}

TEST_F(SoundComponentsTest, PlaySoundClipFollowsItsLocation) {
    engine::GameObject& object = engine::GameObject::Create("Radio");
    engine::GameObject& speaker = engine::GameObject::Create("Speaker");
    speaker.GetTransform().SetPosition({3.0F, 1.0F, 0.0F});
    auto& player = object.AddComponent<Audio::PlaySoundClip>();
    player.Clip.SoundGroups.emplace_back("Motor");
    player.LocationFor3DSound = &speaker.GetTransform();
    player.PlaySound();
    // The radio itself was never moved, so this position can have come from the speaker alone.
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Play).back().Position, glm::vec3(3.0F, 1.0F, 0.0F));
}

TEST_F(SoundComponentsTest, PlaySoundsKeepsItsPeriodPerGroup) {
    struct Row {
        const char* name;
        float period;
        std::vector<double> askAt;  // game times, seconds
        std::vector<bool> plays;
    };
    // In the second row the play at 0.1 holds back the requests at 1.0 and 2.05, which come 0.9 s
    // and 1.95 s later. The one at 2.2 is 2.1 s after that play and sounds, which also shows that
    // rejected requests do not restart the period. In the first row 1.2 and 1.25 both play, so the
    // default sets no gap between plays.
    const std::vector<Row> rows = {
        // Game time counts from the start, so this row comes first.
        {"default -1: only after the first second", -1.0F, {0.5, 1.2, 1.25}, {false, true, true}},
        {"period 2", 2.0F, {0.1, 1.0, 2.05, 2.2, 4.5}, {true, false, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::GameObject& object = engine::GameObject::Create("Bell");
        auto& sounds = object.AddComponent<PlaySounds>();
        sounds.DefaultSoundGroup = "Motor";
        sounds.MinPeriodPerSoundgroup = row.period;
        // Request times count from here, so the second row can run after the first on the same
        // engine clock.
        const double start = GetEngine().Time().Time();
        for (std::size_t i = 0; i < row.askAt.size(); ++i) {
            while (GetEngine().Time().Time() - start < row.askAt[i]) {
                Step();
            }
            // Cleared before each request, so the count is 1 if this request played and 0 if not,
            // whatever came before.
            Backend().ClearRecords();
            sounds.PlaySound();
            EXPECT_EQ(Count(AudioAction::Play) == 1U, row.plays[i]) << "request " << i;
        }
        // Enabling again forgets the times.
        sounds.SetEnabled(false);
        sounds.SetEnabled(true);
        // With the times forgotten, a group is no longer held back by plays made before the
        // component was switched off.
        EXPECT_TRUE(sounds.lastPlayed.empty());
    }
}

TEST_F(SoundComponentsTest, PlaySounds3DPlaysAtTheObjectWithoutFollowing) {
    engine::GameObject& object = engine::GameObject::Create("Bell");
    object.GetTransform().SetPosition({1.0F, 0.0F, 0.0F});
    auto& sounds = object.AddComponent<PlaySounds>();
    // The period is left at its default, under which nothing plays in the first second of game
    // time.
    StepSeconds(1.1);
    sounds.PlaySound3D("Rattle");
    const auto id = Backend().RecordsOf(AudioAction::Play).back().Voice;
    object.GetTransform().SetPosition({9.0F, 0.0F, 0.0F});
    Step();
    EXPECT_EQ(Backend().FindVoice(id)->Position, glm::vec3(1.0F, 0.0F, 0.0F));
}

TEST_F(SoundComponentsTest, PlaySoundGroupEventHonoursSettingsAndTheController) {
    engine::GameObject& object = engine::GameObject::Create("Robot");
    auto& events = object.AddComponent<PlaySoundGroupEvent>();
    // The fields are the group, its probability and its minimum delay. "Tune" is given no entry,
    // and it plays all the same.
    events.SoundGroupSettings.push_back({"Motor", 1.0F, 0.5F});
    events.SoundGroupSettings.push_back({"Rattle", 0.0F, 0.0F});

    events.PlaySoundGroup2D("Tune");  // no controller: reported, and still played
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Animator is null, that's real weird"));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "[Robot:Pim.PlaySoundGroupEvent]"));

    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "layers": [{"states": [{"name": "A"}, {"name": "B"}],
                  "transitions": [{"from": "A", "to": "B", "duration": 1,
                                   "conditions": [{"parameter": "go"}]}]}]})"));
    // The controller was looked up on first use and is kept: still no controller here.
    events.PlaySoundGroup2D("Motor");
    // No step lies between the two requests, so no time has passed against a delay of 0.5 s.
    events.PlaySoundGroup2D("Motor");   // inside its MinDelay
    events.PlaySoundGroup3D("Rattle");  // probability 0 never plays
    EXPECT_EQ(PlayedGroups(Backend()), (std::vector<std::string>{"Tune", "Motor"}));

    engine::GameObject& other = engine::GameObject::Create("Robot2");
    auto& otherAnimator = other.AddComponent<engine::Animator>();
    otherAnimator.SetController(engine::AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "layers": [{"states": [{"name": "A"}, {"name": "B"}],
                  "transitions": [{"from": "A", "to": "B", "duration": 1,
                                   "conditions": [{"parameter": "go"}]}]}]})"));
    // This object has its controller before the first request, so the lookup finds it, unlike the
    // one on the first robot.
    auto& guarded = other.AddComponent<PlaySoundGroupEvent>();
    guarded.DontPlayIfInTransition = true;
    otherAnimator.SetTrigger("go");
    // Two frames are enough for the trigger to start the transition but far from its duration of
    // 1, so the object is still between states.
    Step(2);
    ASSERT_TRUE(otherAnimator.IsInTransition(0));
    Backend().ClearRecords();
    guarded.PlaySoundGroup3D("Tune");
    EXPECT_EQ(Count(AudioAction::Play), 0U);
    guarded.DontPlayIfInTransition = false;
    guarded.PlaySoundGroup3D("Tune");
    guarded.PlaySounds = false;
    guarded.PlaySoundGroup3D("Tune");
    // One play from three requests: the first was refused for the transition, the last because
    // PlaySounds is off, and the middle one sounded.
    EXPECT_EQ(Count(AudioAction::Play), 1U);
    EXPECT_EQ(guarded.GetSetting("Nope"), nullptr);
}

TEST_F(SoundComponentsTest, BusSoundAdjusterLowersTwiceAndRestoresOnlyTheLast) {
    engine::GameObject& object = engine::GameObject::Create("Pause");
    // The component reads the mixer when it wakes, so the bus names have to be in place before the
    // object is activated.
    object.SetActive(false);
    auto& adjuster = object.AddComponent<BusSoundAdjuster>();
    adjuster.BusesToAdjust = {"MusicVolume", "EffectsVolume"};
    object.SetActive(true);
    // These are the levels in the library text, in the order of BusesToAdjust.
    EXPECT_EQ(adjuster.OriginalValues, (std::vector<float>{0.0F, -5.0F}));
    const auto value = [this](const char* name) {
        float result = 0.0F;
        Audio().Mixer().GetFloat(name, result);
        return result;
    };
    // Each call lowers a bus by 10 from where it stands, so EffectsVolume goes from -5 to -15 and
    // then to -25.
    adjuster.AdjustVolume();
    adjuster.AdjustVolume();
    EXPECT_FLOAT_EQ(value("MusicVolume"), -20.0F);
    EXPECT_FLOAT_EQ(value("EffectsVolume"), -25.0F);
    // Goes back to the levels found by the latest AdjustVolume, -10 and -15, not to the 0 and -5
    // read on waking. One restore therefore undoes one of the two calls.
    adjuster.RestoreVolume();
    EXPECT_FLOAT_EQ(value("MusicVolume"), -10.0F);
    EXPECT_FLOAT_EQ(value("EffectsVolume"), -15.0F);
}

TEST_F(SoundComponentsTest, BlankNamesDoNothingAndReportNothing) {
    using Ext = Utils::SoundGroupExtensions;
    engine::GameObject& object = engine::GameObject::Create("Any");
    // The three kinds of blank: no name at all, an empty one, and one of spaces and a tab. The
    // views point at string literals, so they stay valid through the loop.
    const std::vector<std::optional<std::string_view>> names = {std::nullopt, "", "  \t "};
    for (const auto& name : names) {
        SCOPED_TRACE(name ? "\"" + std::string(*name) + "\"" : "missing");
        Ext::PlaySoundGroup(name, 0.1F);
        Ext::PlaySoundGroup2DAtPan(name, 0.5F);
        EXPECT_FALSE(Ext::PlaySoundGroupAndRemember(name).Started());
        Ext::StopPlayingSoundGroup(name);
        Ext::StopPlayingSoundGroup(name, 1.0F);
        Ext::PlaySoundGroup3D(name, object.GetTransform(), 1.0F);
        Ext::PlaySoundGroup3DAtPosition(name, {1.0F, 0.0F, 0.0F});
        Ext::StartPlaylist(name);
        Ext::ChangePlaylist(name);
    }
    // Looks at records of all kinds, so a stop, fade or playlist change asked for a blank name
    // would show as well as a play.
    EXPECT_TRUE(Backend().Records().empty());
    EXPECT_EQ(WarningCount(), 0U);
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(SoundComponentsTest, ExtensionsPlayPanStopAndChangePlaylists) {
    using Ext = Utils::SoundGroupExtensions;
    const std::vector<std::string> names = {"Motor", " ", "Tune"};
    Ext::PlaySoundGroup(names, 0.25F);
    // The blank entry in the middle is passed over and does not end the list.
    EXPECT_EQ(PlayedGroups(Backend()), (std::vector<std::string>{"Motor", "Tune"}));
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Play)[0].DelaySeconds, 0.25F);

    Ext::PlaySoundGroup2DAtPan("Rattle", -0.5F);
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Pan).back().Value, -0.5F);
    const auto remembered = Ext::PlaySoundGroupAndRemember("Rattle");
    ASSERT_TRUE(remembered.Started());
    // Stopping goes by group name, and it reaches a voice that the caller still holds a result
    // for.
    Ext::StopPlayingSoundGroup("Rattle");
    EXPECT_FALSE(remembered.Voice->IsPlaying());
    // No time has passed since "Motor" was started, so there is still a voice to fade.
    Ext::StopPlayingSoundGroup("Motor", 0.3F);
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::FadeOut).back().Value, 0.3F);

    // Leaves the later counts and names to the playlists alone.
    Backend().ClearRecords();
    Ext::StartPlaylist("Menu");
    Ext::ChangePlaylist("Menu");  // already playing: nothing restarts
    EXPECT_EQ(Count(AudioAction::Play), 1U);
    Ext::ChangePlaylist("Level");
    EXPECT_EQ(Audio().CurrentPlaylistName(), "Level");
    // "Menu" holds "Tune" and "Level" holds "Motor", so the names show one start for each
    // playlist, in the order they were asked for.
    EXPECT_EQ(PlayedGroups(Backend()), (std::vector<std::string>{"Tune", "Motor"}));
}

TEST_F(SoundComponentsTest, SoundTestPlaysEveryFiveSeconds) {
    // Longer than the 11 s of the story. With the fixture's 10 s the first voice would run out
    // around the third play, which could then start a new one.
    Backend().VoiceSeconds = 100.0;
    engine::GameObject& object = engine::GameObject::Create("Tester");
    object.SetActive(false);
    auto& tester = object.AddComponent<Audio::SoundTest>();
    tester.T1 = &object.GetTransform();
    tester.Sounds1.SoundGroups.emplace_back("Motor");
    // A straight line from 0 to 1, so the volume equals the strength.
    tester.Sounds1.SoundGroups[0].VolumeCurve =
        engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    tester.Strength = 0.5F;
    object.SetActive(true);
    StepSeconds(11.0);
    // Plays at 0, 5 and 10 s; each later play re-tunes the voice that still runs.
    EXPECT_EQ(Count(AudioAction::Play), 1U);
    EXPECT_EQ(Count(AudioAction::Volume), 3U);
}

// A motor that follows a controller's speed: a frame-by-frame story of what the back end holds
// after each frame ("voice 1 at 0.50", or "silent"), and how many requests the frame made.
TEST_F(SoundComponentsTest, ParameterSoundClipFollowsTheParameterAndStartsAgainWhenItEnds) {
    // Strength is the size of the parameter times ValueToStrength, limited to 1: a speed of 1
    // gives 0.5, -2 gives 1, 4 gives 2 and is held at 1, and 1.6 gives 0.8.
    engine::GameObject& object = engine::GameObject::Create("Elevator");
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorController::FromJsonText(
        R"({"parameters": [{"name": "speed", "type": "Float", "default": 0}]})"));
    auto& hum = object.AddComponent<Audio::ParameterSoundClip>();
    hum.Animator = &animator;
    hum.ValueToStrength = 0.5F;
    hum.Clip.SoundGroups.emplace_back("Motor");

    // Describes the newest voice. "silent" means that nothing has played or that this voice has
    // ended; a voice turned down to 0 still runs and reads "at 0.00".
    const auto state = [this] {
        const auto plays = Backend().RecordsOf(AudioAction::Play);
        if (plays.empty() || Backend().FindVoice(plays.back().Voice) == nullptr) {
            return std::string("silent");
        }
        char line[48];
        std::snprintf(line, sizeof line, "voice %u at %.2f", plays.back().Voice,
                      static_cast<double>(Backend().FindVoice(plays.back().Voice)->Volume));
        return std::string(line);
    };
    struct Row {
        const char* name;
        std::function<void()> act;
        std::string after;
        std::size_t requests;  // records the frame added
    };
    // The rows are one story: each starts from what the row before left behind, so they can't be
    // reordered or run alone. A start adds three records, a change of strength two, and silencing
    // just one, for the volume. The row at speed 4 adds none, because the limited strength is
    // still 1.
    const std::vector<Row> rows = {
        {"standing still", [] {}, "silent", 0},
        {"speed 1 starts the hum at half strength", [&] { animator.SetFloat("speed", 1.0F); },
         "voice 1 at 0.50", 3},  // play, volume, pitch
        {"a steady speed asks nothing", [] {}, "voice 1 at 0.50", 0},
        {"going up twice as fast re-tunes the same voice",
         [&] { animator.SetFloat("speed", -2.0F); }, "voice 1 at 1.00", 2},
        {"faster than full strength changes nothing", [&] { animator.SetFloat("speed", 4.0F); },
         "voice 1 at 1.00", 0},
        {"the recording ends and starts again",
         [&] { Backend().Finish(Backend().RecordsOf(AudioAction::Play).back().Voice); },
         "voice 2 at 1.00", 3},
        {"stopping silences the running voice", [&] { animator.SetFloat("speed", 0.0F); },
         "voice 2 at 0.00", 1},
        {"moving again brings it back", [&] { animator.SetFloat("speed", 1.6F); },
         "voice 2 at 0.80", 2},
        {"switching off stops it", [&] { hum.SetEnabled(false); }, "silent", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Taken before the action, since switching the component off may record its stop at once,
        // ahead of the step.
        const std::size_t before = Backend().Records().size();
        row.act();
        Step();
        EXPECT_EQ(state(), row.after);
        EXPECT_EQ(Backend().Records().size() - before, row.requests);
    }
    EXPECT_EQ(WarningCount(), 0U);
}

}  // namespace
}  // namespace Pim
