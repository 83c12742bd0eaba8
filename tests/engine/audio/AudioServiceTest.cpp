/*
 * Checks how the sound library is parsed and how the audio service turns calls into voices. The
 * library tests read JSON text directly and look at the groups and problems that result. The
 * service tests go through AudioFixture: they call the service or a voice handle, step frames
 * where time has to pass, and compare the back end's records and voices with what was asked. Ids
 * and warning counts are compared exactly, so they rely on a fixture that starts fresh for each
 * test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio {
namespace {

using testing::AudioFixture;

TEST(SoundLibrary, ReadsGroupsBusesMixerAndPlaylists) {
    const SoundLibrary library = SoundLibrary::FromJsonText(testing::TEST_LIBRARY);
    EXPECT_TRUE(library.Problems.empty());
    const SoundGroup* boing = library.FindGroup("Boing");
    ASSERT_NE(boing, nullptr);
    ASSERT_EQ(boing->Variations.size(), 2U);
    EXPECT_FLOAT_EQ(boing->Variations[0].Pitch, 1.5F);
    ASSERT_TRUE(boing->RandomPitch.has_value());
    EXPECT_FLOAT_EQ(boing->RandomPitch->Min, -0.2F);
    EXPECT_FALSE(library.FindGroup("Click")->RandomVolume.has_value());
    EXPECT_EQ(library.Buses.at("Music"), "MusicVolume");
    EXPECT_EQ(library.Playlists.at("Menu").Groups, (std::vector<std::string>{"Tune", "Chime"}));
}

TEST(SoundLibrary, BadEntriesAreReportedAndSkipped) {
    struct Row {
        const char* name;
        const char* json;
        // A group stays in the library even when its only variation is unusable, so the second and
        // third rows expect 1. In the last row A is kept, while `"B": 3` adds a problem but no
        // group.
        std::size_t groups;
        // One bad entry can cost more than one problem: the single variation without a file counts
        // 2.
        std::size_t problems;
    };
    const Row rows[] = {
        {"not json", "{oops", 0, 1},
        {"a variation without a file", R"({"groups": {"A": {"variations": [{"volume": 1}]}}})", 1,
         2},
        {"a bad range", R"({"groups": {"A": {"randomPitch": [1], "variations": ["x"]}}})", 1, 3},
        {"one good, one broken",
         R"({"groups": {"A": {"variations": [{"file": "a.wav"}]}, "B": 3}})", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SoundLibrary library = SoundLibrary::FromJsonText(row.json);
        EXPECT_EQ(library.Groups.size(), row.groups);
        EXPECT_EQ(library.Problems.size(), row.problems);
    }
}

using AudioServiceTest = AudioFixture;

TEST_F(AudioServiceTest, PlayFormsRecordGroupVolumeDelayAndPosition) {
    GameObject& mover = GameObject::Create("Mover");
    mover.GetTransform().SetPosition({1.0F, 2.0F, 0.0F});

    ASSERT_TRUE(Audio().Play("Click", 0.5F, 0.25F).Started());
    ASSERT_TRUE(Audio().PlayAt("Chime", {3.0F, 0.0F, 0.0F}).Started());
    const PlayResult following = Audio().PlayFollowing("Chime", mover.GetTransform(), 0.8F);
    ASSERT_TRUE(following.Started());
    EXPECT_FALSE(Audio().Play("Nope").Started());
    EXPECT_FALSE(Audio().Play("Nope").Started());

    // Records keep the order of the calls. The two "Nope" calls leave none, so three plays remain
    // from five attempts.
    const auto plays = Backend().RecordsOf(AudioAction::Play);
    ASSERT_EQ(plays.size(), 3U);
    EXPECT_EQ(plays[0].Group, "Click");
    EXPECT_FLOAT_EQ(plays[0].Value, 0.5F);
    EXPECT_FLOAT_EQ(plays[0].DelaySeconds, 0.25F);
    EXPECT_FALSE(plays[0].Position.has_value());
    EXPECT_EQ(plays[1].Position, glm::vec3(3.0F, 0.0F, 0.0F));
    EXPECT_EQ(plays[2].Position, glm::vec3(1.0F, 2.0F, 0.0F));
    // An unknown group is reported once, however often it is asked for.
    EXPECT_EQ(WarningCount(), 1U);

    // A following voice moves with its transform.
    mover.GetTransform().SetPosition({4.0F, 0.0F, 0.0F});
    // The voice takes up the transform's new position when a frame runs.
    Step();
    EXPECT_EQ(Backend().FindVoice(following.Voice->Id())->Position, glm::vec3(4.0F, 0.0F, 0.0F));
}

TEST_F(AudioServiceTest, VoiceReportsFinishedOnceAndThenReadsAsFinished) {
    // With 0.1 s voices, the step counts below need a frame longer than about 0.0143 s (0.1 / 7)
    // and shorter than about 0.0333 s (0.1 / 3): 3 frames must fall short of the end and 7 must
    // pass it.
    Backend().VoiceSeconds = 0.1;
    PlayResult result = Audio().Play("Click");
    ASSERT_TRUE(result.Started());
    VoiceHandle voice = *result.Voice;
    std::vector<std::string> story;
    // The suffix would show up if the handle still read as playing inside the callback. The
    // expected "finished 1" therefore also proves that the voice is marked as ended before its
    // subscribers hear of it.
    voice.SubscribeFinished([&](VoiceHandle ended) {
        story.push_back("finished " + std::to_string(ended.Id()) +
                        (ended.IsPlaying() ? " still playing" : ""));
    });
    Step(3);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_TRUE(story.empty());
    Step(4);  // past 0.1 s
    EXPECT_EQ(story, (std::vector<std::string>{"finished 1"}));
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(voice.Volume(), 0.0F);
    // Commands on a finished voice do nothing.
    voice.SetVolume(0.3F);
    voice.Stop();
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Volume).size(), 0U);
    EXPECT_EQ(story.size(), 1U);
    // Subscribing to a voice that has already ended returns 0, and Stop above did not report the
    // end a second time.
    EXPECT_EQ(voice.SubscribeFinished([](VoiceHandle) {}), 0U);
}

TEST_F(AudioServiceTest, StopAndFadeEndVoicesAtTheirOwnPace) {
    const VoiceHandle stopped = *Audio().Play("Click").Voice;
    const VoiceHandle faded = *Audio().Play("Chime").Voice;
    std::vector<VoiceId> finished;
    // The list copies the handles; a copy names the same voice, so subscribing through it is
    // enough.
    for (VoiceHandle voice : {stopped, faded}) {
        voice.SubscribeFinished([&](VoiceHandle ended) { finished.push_back(ended.Id()); });
    }
    // No frame is stepped before the check: Stop reports the end during the call, whereas a fade
    // needs time to pass.
    VoiceHandle(stopped).Stop();
    EXPECT_EQ(finished, (std::vector<VoiceId>{stopped.Id()}));  // at once
    VoiceHandle(faded).FadeOut(0.25F);
    EXPECT_TRUE(faded.IsPlaying());
    // 0.2 s is still inside the 0.25 s fade; the next 0.1 s brings the total to 0.3 s and ends it.
    StepSeconds(0.2);
    EXPECT_TRUE(faded.IsPlaying());
    StepSeconds(0.1);
    EXPECT_EQ(finished, (std::vector<VoiceId>{stopped.Id(), faded.Id()}));
}

TEST_F(AudioServiceTest, GroupStopAndFadeReachEveryVoiceOfTheGroupOnly) {
    Audio().Play("Click");
    Audio().Play("Click");
    const VoiceHandle other = *Audio().Play("Chime").Voice;
    Audio().FadeOutGroup("Click", 0.5F);
    // One record per voice, not one per group call.
    EXPECT_EQ(Backend().RecordsOf(AudioAction::FadeOut).size(), 2U);
    // The voices are still fading here, with no time stepped, so this also shows that a stop does
    // not wait for the 0.5 s fade.
    Audio().StopGroup("Click");
    EXPECT_TRUE(Audio().VoicesOf("Click").empty());
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioServiceTest, VoiceKnowsItsGroupsRandomRangesAndOriginalPitch) {
    VoiceHandle boing = *Audio().Play("Boing").Voice;
    // The variation's own pitch, without any offset from the group's random range of -0.2 to 0.2.
    EXPECT_FLOAT_EQ(boing.OriginalPitch(), 1.5F);
    ASSERT_TRUE(boing.RandomVolumeRange().has_value());
    EXPECT_FLOAT_EQ(boing.RandomVolumeRange()->Max, 0.1F);
    const VoiceHandle click = *Audio().Play("Click").Voice;
    EXPECT_FALSE(click.RandomPitchRange().has_value());
    boing.SetPitch(1.7F);
    // Out of range on purpose: the pan is clamped, so -3 arrives at the back end as -1.
    boing.SetPan(-3.0F);
    EXPECT_FLOAT_EQ(Backend().FindVoice(boing.Id())->Pitch, 1.7F);
    EXPECT_FLOAT_EQ(Backend().FindVoice(boing.Id())->Pan, -1.0F);
}

TEST_F(AudioServiceTest, MixerParametersScaleTheirBusesVoices) {
    const VoiceHandle tune = *Audio().Play("Tune", 0.8F).Voice;
    const VoiceHandle chime = *Audio().Play("Chime", 0.8F).Voice;
    // The variation's own 0.5 multiplies in.
    EXPECT_FLOAT_EQ(Backend().FindVoice(tune.Id())->Volume, 0.4F);

    // Starts away from the expected 0, so the check shows that GetFloat really wrote to it.
    float value = 1.0F;
    ASSERT_TRUE(Audio().Mixer().GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0.0F);
    // The parameter is in decibels: -20 dB is a factor of 0.1, so 0.8 * 0.5 * 0.1 = 0.04. It
    // reaches a voice that is already playing, without a frame in between.
    ASSERT_TRUE(Audio().Mixer().SetFloat("MusicVolume", -20.0F));
    EXPECT_NEAR(Backend().FindVoice(tune.Id())->Volume, 0.04F, 1e-6F);
    EXPECT_FLOAT_EQ(Backend().FindVoice(chime.Id())->Volume, 0.8F);  // no bus

    EXPECT_FALSE(Audio().Mixer().SetFloat("Unknown", 1.0F));
    EXPECT_FALSE(Audio().Mixer().GetFloat("Unknown", value));
    EXPECT_FLOAT_EQ(value, 0.0F);  // untouched by the failed read
}

TEST_F(AudioServiceTest, PlaylistPlaysItsGroupsInTurnAndLoops) {
    // Short enough for 0.2 s to hold at least three plays, which is what it takes to see the list
    // wrap from Chime back to Tune.
    Backend().VoiceSeconds = 0.05;
    ASSERT_TRUE(Audio().StartPlaylist("Menu"));
    EXPECT_EQ(Audio().CurrentPlaylistName(), "Menu");
    StepSeconds(0.2);
    std::vector<std::string> groups;
    for (const AudioRecord& play : Backend().RecordsOf(AudioAction::Play)) {
        groups.push_back(play.Group);
    }
    // How many plays fit depends on the frame length, so only the first three are compared.
    ASSERT_GE(groups.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.begin() + 3),
              (std::vector<std::string>{"Tune", "Chime", "Tune"}));

    // A failed start leaves the running playlist as it was.
    EXPECT_FALSE(Audio().StartPlaylist("Missing"));
    EXPECT_EQ(Audio().CurrentPlaylistName(), "Menu");
    Audio().StopAll();  // stopping its voice ends the playlist
    EXPECT_EQ(Audio().CurrentPlaylistName(), "");
    // Gives a playlist that had not really ended the time to start its next group.
    StepSeconds(0.2);
    EXPECT_EQ(Backend().LiveVoiceCount(), 0U);
    // "Once" does not loop: its single 0.05 s voice runs out within the 0.2 s, and the playlist's
    // name is cleared without a stop.
    ASSERT_TRUE(Audio().StartPlaylist("Once"));
    StepSeconds(0.2);
    EXPECT_EQ(Audio().CurrentPlaylistName(), "");
    EXPECT_EQ(Backend().LiveVoiceCount(), 0U);
}

TEST_F(AudioServiceTest, FailingGroupStartsNothingAndWarnsOnce) {
    Backend().FailingGroups = {"Click"};
    EXPECT_FALSE(Audio().Play("Click").Started());
    EXPECT_FALSE(Audio().Play("Click").Started());
    EXPECT_EQ(WarningCount(), 1U);
    // The warning names the file that failed, not only the group.
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "could not play sounds/click.wav"));
}

}  // namespace
}  // namespace engine::audio
