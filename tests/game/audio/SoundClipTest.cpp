/*
 * Drives single sound clips by hand and compares what they did with the records and live voices of
 * the recording back end. ClipOf builds a clip with one group, a test plays, fades or stops it,
 * and engine steps move the time on which delays, fades and voice ends depend. A request first has
 * to pass the clip's probability and minimum delay; an accepted one then starts a voice, or
 * re-tunes the one still running. Many checks therefore count play records apart from volume
 * records.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "game/audio/SoundClip.h"
#include "tests/game/audio/GameAudioFixture.h"

namespace Pim::Audio {
namespace {

using engine::audio::AudioAction;
using SoundClipTest = testing::GameAudioFixture;

// The defaults let every request through: a probability of 1 accepts any draw, and a delay of 0
// never holds one back.
SoundClip ClipOf(const char* group, float probability = 1.0F, float minDelay = 0.0F) {
    SoundClip clip;
    clip.PlayWithProbability = probability;
    clip.MinDelay = minDelay;
    clip.SoundGroups.emplace_back(group);
    return clip;
}

TEST_F(SoundClipTest, ProbabilityAcceptsExactlyTheDrawsNotAboveIt) {
    struct Row {
        const char* name;
        float probability;
    };
    const Row rows[] = {{"never", 0.0F}, {"a third", 0.3F}, {"always", 1.0F}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of the engine's generator predicts its next draws.
        engine::RandomGenerator predict = GetEngine().Random();
        // Made after the generator was copied, so the prediction begins at the draw the clip's
        // first request will take. A group with random offsets would take further draws and put
        // the two out of step.
        SoundClip clip = ClipOf("Motor", row.probability);
        Backend().ClearRecords();
        int expected = 0;
        for (int i = 0; i < 200; ++i) {
            // One draw per request, compared as the clip compares it, so even a draw that equals
            // the probability is counted alike on both sides.
            expected += predict.Value() <= row.probability ? 1 : 0;
            clip.Play(1.0F);
            clip.Stop();  // each accepted request then starts a voice of its own
        }
        EXPECT_EQ(static_cast<int>(Count(AudioAction::Play)), expected);
        if (row.probability == 1.0F) {
            EXPECT_EQ(expected, 200);
        }
        if (row.probability == 0.3F) {
            // The mean is 200 * 0.3 = 60; the wide bounds show that the row both accepts and
            // rejects requests.
            EXPECT_GT(expected, 40);
            EXPECT_LT(expected, 80);
        }
    }
}

TEST_F(SoundClipTest, MinDelayAcceptsOneRequestPerPeriodAndRejectedOnesDoNotRetune) {
    SoundClip clip = ClipOf("Motor", 1.0F, 0.5F);
    std::vector<float> acceptedAt;
    for (int frame = 0; frame < 75; ++frame) {  // 1.25 s at 60 frames a second
        // Time has to move before each request, because a changed lastPlayed is how an accepted
        // one is recognised.
        Step();
        const float before = clip.lastPlayed;
        // The strength differs from frame to frame, from 0.2 up to 0.69, so a rejected request
        // that still re-tuned the voice would show up as an extra volume record.
        clip.Play(0.2F + 0.01F * static_cast<float>(frame % 50));
        if (clip.lastPlayed != before) {
            acceptedAt.push_back(clip.lastPlayed);
        }
    }
    ASSERT_EQ(acceptedAt.size(), 3U);
    EXPECT_GE(acceptedAt[1] - acceptedAt[0], 0.5F);
    // A request comes once a frame, so the period may run over by up to one frame; the other half
    // frame allows for rounding.
    EXPECT_LT(acceptedAt[1] - acceptedAt[0], 0.5F + 1.5F / 60.0F);
    EXPECT_EQ(Count(AudioAction::Play), 1U);    // one voice, never restarted
    EXPECT_EQ(Count(AudioAction::Volume), 3U);  // re-tuned once per accepted request
}

TEST_F(SoundClipTest, FirstPlayIsNeverHeldBackByMinDelay) {
    SoundClip clip = ClipOf("Motor", 1.0F, 1000.0F);
    // Were the starting value 0, a delay of 1000 s would silence the clip for the first 1000 s of
    // game time.
    EXPECT_EQ(clip.lastPlayed, std::numeric_limits<float>::lowest());
    EXPECT_TRUE(clip.CheckDelay());
    clip.Play();
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_FALSE(clip.CheckDelay());
}

TEST_F(SoundClipTest, StrengthSetsVolumeAndPitchAndReusesTheRandomOffsets) {
    SoundClip clip = ClipOf("Rattle");
    SingleSoundGroup& group = clip.SoundGroups[0];

    clip.Play(0.005F);  // silent: starts nothing
    EXPECT_FALSE(group.IsPlaying);
    EXPECT_EQ(Count(AudioAction::Play), 0U);

    clip.Play(0.5F);
    ASSERT_TRUE(group.IsPlaying);
    const engine::audio::VoiceId id = group.result.Voice->Id();
    EXPECT_GE(group.randomVolume, -0.1F);
    EXPECT_LE(group.randomVolume, 0.1F);
    EXPECT_NE(group.randomPitch, 0.0F);
    EXPECT_FLOAT_EQ(Backend().FindVoice(id)->Volume, 0.5F + group.randomVolume);
    EXPECT_FLOAT_EQ(Backend().FindVoice(id)->Pitch, 2.0F + group.randomPitch);  // offset 0

    const float randomVolume = group.randomVolume;
    clip.Play(0.005F);  // silences the running voice without stopping it
    EXPECT_TRUE(group.IsPlaying);
    // Exactly 0, so the random offset is not added to a silenced voice.
    EXPECT_FLOAT_EQ(Backend().FindVoice(id)->Volume, 0.0F);

    clip.Play(0.8F);
    EXPECT_EQ(Count(AudioAction::Play), 1U);
    EXPECT_FLOAT_EQ(group.randomVolume, randomVolume);
    EXPECT_FLOAT_EQ(Backend().FindVoice(id)->Volume, 0.8F + randomVolume);

    clip.Play(7.0F);  // clamped to 1
    // The strength is clamped before the offset is added, so the volume itself can end up above 1,
    // at most 1.1 here.
    EXPECT_FLOAT_EQ(Backend().FindVoice(id)->Volume, 1.0F + randomVolume);
}

TEST_F(SoundClipTest, CurvesShapeVolumeAndPitch) {
    SoundClip clip = ClipOf("Motor");
    // A flat curve gives 0.5 at any strength. The pitch curve gives 0.25 at a strength of 0.75,
    // which is added to the group's own pitch: 1.0 + 0.25 = 1.25.
    clip.SoundGroups[0].VolumeCurve = engine::AnimationCurve::Linear(0.0F, 0.5F, 1.0F, 0.5F);
    clip.SoundGroups[0].PitchCurve = engine::AnimationCurve::Linear(0.0F, -0.5F, 1.0F, 0.5F);
    clip.Play(0.75F);
    const auto* voice = Backend().FindVoice(clip.SoundGroups[0].result.Voice->Id());
    EXPECT_FLOAT_EQ(voice->Volume, 0.5F);
    EXPECT_FLOAT_EQ(voice->Pitch, 1.25F);
}

TEST_F(SoundClipTest, VoiceEndingByItselfFreesTheRecordForANewVoice) {
    Backend().VoiceSeconds = 0.1;
    SoundClip clip = ClipOf("Rattle");
    clip.Play(1.0F);
    const float firstOffset = clip.SoundGroups[0].randomPitch;
    StepSeconds(0.2);
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_FALSE(clip.SoundGroups[0].result.Started());
    clip.Play(1.0F);
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_EQ(Count(AudioAction::Play), 2U);
    EXPECT_NE(clip.SoundGroups[0].randomPitch, firstOffset);  // drawn anew for the new voice
}

TEST_F(SoundClipTest, StopEndsAtOnceAndFadeOutWaitsForTheVoice) {
    SoundClip clip = ClipOf("Motor");
    clip.Play();
    clip.Stop();
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(Count(AudioAction::Stop), 1U);

    clip.Play();
    clip.FadeOut();
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_EQ(Count(AudioAction::FadeOut), 1U);
    // The voice would last 10 s by itself, so being over after 0.6 s is the work of the fade.
    StepSeconds(0.6);
    EXPECT_FALSE(clip.IsPlaying());
}

TEST_F(SoundClipTest, GroupThatCannotPlayStaysIdleAndTriesAgain) {
    Backend().FailingGroups = {"Motor"};
    SoundClip clip = ClipOf("Motor");
    clip.SoundGroups.emplace_back("");  // an empty entry is skipped
    clip.Play();
    EXPECT_FALSE(clip.IsPlaying());
    Backend().FailingGroups.clear();
    // The same clip asks again with nothing reset, so a failed start leaves no mark that blocks
    // later ones.
    clip.Play();
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_EQ(WarningCount(), 1U);  // the failure; the blank entry says nothing
}

TEST_F(SoundClipTest, TransformFormFollowsAndRefusesANonFiniteStrengthAfterTiming) {
    engine::GameObject& car = engine::GameObject::Create("Car");
    car.GetTransform().SetPosition({2.0F, 0.0F, 0.0F});
    SoundClip clip = ClipOf("Motor");
    clip.Play3D(car.GetTransform(), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(clip.IsPlaying());
    // The refused request still stamped its time. The next one gets through because ClipOf leaves
    // the minimum delay at 0.
    EXPECT_NE(clip.lastPlayed, std::numeric_limits<float>::lowest());

    clip.Play3D(car.GetTransform(), 1.0F);
    car.GetTransform().SetPosition({5.0F, 0.0F, 0.0F});
    Step();
    EXPECT_EQ(Backend().FindVoice(clip.SoundGroups[0].result.Voice->Id())->Position,
              glm::vec3(5.0F, 0.0F, 0.0F));

    SoundClip fixed = ClipOf("Motor");
    fixed.Play3D(glm::vec3(1.0F, 2.0F, 3.0F), 1.0F);
    EXPECT_EQ(Backend().RecordsOf(AudioAction::Play).back().Position, glm::vec3(1.0F, 2.0F, 3.0F));
}

TEST_F(SoundClipTest, RecordThatMovedStillHearsItsVoiceFinish) {
    Backend().VoiceSeconds = 0.1;
    std::vector<SoundClip> clips;
    clips.push_back(ClipOf("Motor"));
    clips[0].Play();
    for (int i = 0; i < 16; ++i) {  // grows the vector, moving the playing record
        clips.push_back(ClipOf("Tune"));
    }
    ASSERT_TRUE(clips[0].IsPlaying());
    StepSeconds(0.2);
    // The end of the voice has to reach the record at its new address; a link to the old one would
    // leave this clip playing for good.
    EXPECT_FALSE(clips[0].IsPlaying());

    // A copy starts idle; the original keeps its voice.
    clips[1].Play();
    const SoundClip copy = clips[1];
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_TRUE(clips[1].IsPlaying());
}

}  // namespace
}  // namespace Pim::Audio
