#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "tests/game/audio/GameAudioFixture.h"

namespace Pim::Audio {
namespace {

using engine::audio::AudioAction;
using SoundContentScene = testing::GameAudioFixture;

// Sound components are written in scene files by their registered names and fields, records
// and lists of records included.
TEST_F(SoundContentScene, ComponentsLoadFromSceneTextAndPlay) {
    const engine::SceneLoadResult result =
        engine::LoadSceneFromText(R"({
      "objects": [{
        "name": "Jukebox",
        "components": [
          {"type": "Pim.Audio.PlaySoundClip", "PlayOnAwake": true, "DefaultStrength": 0.7,
           "Clip": {"MinDelay": 0.5, "SoundGroups": [{"SoundGroup": "Motor"},
                                                      {"SoundGroup": "Tune"}]}},
          {"type": "Pim.PlaySoundGroupEvent", "DontPlayIfInTransition": true,
           "SoundGroupSettings": [{"SoundGroup": "Rattle", "ProbabilityOfPlaying": 0.25,
                                   "MinDelay": 2}]}
        ]}]})",
                                  GetEngine().Scenes().ActiveScene());
    ASSERT_TRUE(result.Parsed);
    EXPECT_EQ(result.WarningCount, 0U);
    ASSERT_EQ(result.Roots.size(), 1U);
    Step();
    engine::GameObject* jukebox = result.Roots[0].Get();
    ASSERT_NE(jukebox, nullptr);
    const auto* player = jukebox->GetComponent<PlaySoundClip>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->Clip.MinDelay, 0.5F);
    EXPECT_EQ(Count(AudioAction::Play), 2U);
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Volume).back().Value, 0.7F);

    const auto* events = jukebox->GetComponent<PlaySoundGroupEvent>();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->SoundGroupSettings.size(), 1U);
    EXPECT_FLOAT_EQ(events->SoundGroupSettings[0].ProbabilityOfPlaying, 0.25F);
    EXPECT_TRUE(events->DontPlayIfInTransition);
}

}  // namespace
}  // namespace Pim::Audio
