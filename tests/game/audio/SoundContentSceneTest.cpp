/*
 * Builds small scenes as JSON text, loads them into the fixture's active scene, steps a frame and
 * reads the outcome from the recording back end, the mixer and the log sink. JukeboxWith and
 * LoadScene form one path: the first splices a group's fields into a scene, the second loads it
 * and hands back the roots. The rows of a table share one engine, so each row clears or resets
 * what it reads before loading and destroys its roots at the end. The last test needs no scene and
 * asks the type registry alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/BusSoundAdjuster.h"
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
    // The clip plays through PlayOnAwake, with no call from the test; the frame run here lets it
    // reach the back end before the records are read.
    Step();
    engine::GameObject* jukebox = result.Roots[0].Get();
    ASSERT_NE(jukebox, nullptr);
    const auto* player = jukebox->GetComponent<PlaySoundClip>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->Clip.MinDelay, 0.5F);
    // Motor and Tune of the one clip make two voices. Rattle adds none: its component is loaded
    // with its fields, but nothing here triggers it.
    EXPECT_EQ(Count(AudioAction::Play), 2U);
    // Neither group names a curve, so the clip's strength of 0.7 arrives unchanged as the voice's
    // volume.
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Volume).back().Value, 0.7F);

    const auto* events = jukebox->GetComponent<PlaySoundGroupEvent>();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->SoundGroupSettings.size(), 1U);
    EXPECT_FLOAT_EQ(events->SoundGroupSettings[0].ProbabilityOfPlaying, 0.25F);
    EXPECT_TRUE(events->DontPlayIfInTransition);
}

// Loads `text` as a scene file; the roots it built.
std::vector<engine::Ref<engine::GameObject>> LoadScene(testing::GameAudioFixture& fixture,
                                                       const std::string& text) {
    // The path in the options comes back at the front of the loader's warnings; the bad curve test
    // compares it word for word.
    const engine::SceneLoadResult result =
        engine::LoadSceneFromText(text, fixture.GetEngine().Scenes().ActiveScene(),
                                  engine::SceneLoadOptions{"scenes/garage.scene.json", nullptr});
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they do not compile
    // in a function that returns one.
    EXPECT_TRUE(result.Parsed);
    return result.Roots;
}

// A jukebox that plays Motor at strength 0.5 once it wakes, with `group` as the group's fields.
std::string JukeboxWith(const std::string& group) {
    // `group` lands right behind the group's name, inside the same JSON object, so it has to bring
    // its own leading comma; an empty string leaves a group with a name only.
    return R"({"objects": [{"name": "Jukebox", "components": [
        {"type": "Pim.Audio.PlaySoundClip", "PlayOnAwake": true, "DefaultStrength": 0.5,
         "Clip": {"SoundGroups": [{"SoundGroup": "Motor")" +
           group + "}]}}]}]}";
}

// The scene's curves turn the strength into the voice's volume and pitch offset; curves the
// scene leaves out are the straight line and zero. Motor has no random offsets, no bus and an
// original pitch of 1.
TEST_F(SoundContentScene, TheSceneCurvesSetVolumeAndPitch) {
    struct Row {
        const char* name;
        const char* group;
        std::vector<float> volumes;
        std::vector<float> pitches;
    };
    // Each curve is read at the strength, 0.5. The line from 0 to 0.4 gives a volume of 0.2; the
    // pitch line from 0 to 1 gives an offset of 0.5, added to the original pitch for 1.5. With a
    // volume of 0 no voice starts, so both lists stay empty.
    const Row rows[] = {
        {"no curves: volume 0.5, pitch offset 0", "", {0.5F}, {1.0F}},
        {"a quieter volume curve",
         R"(, "VolumeCurve": {"preset": "linear", "end": [1, 0.4]})",
         {0.2F},
         {1.0F}},
        {"a rising pitch curve",
         R"(, "PitchCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]})",
         {0.5F},
         {1.5F}},
        {"a silent volume curve starts nothing",
         R"(, "VolumeCurve": {"preset": "constant", "value": 0})",
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Records and warnings pile up in the fixture, and the checks below compare whole lists,
        // so what the row before left has to go first.
        Backend().ClearRecords();
        LogSink().Clear();
        const auto roots = LoadScene(*this, JukeboxWith(row.group));
        Step();
        std::vector<float> volumes;
        for (const auto& record : Backend().RecordsOf(AudioAction::Volume)) {
            volumes.push_back(record.Value);
        }
        std::vector<float> pitches;
        for (const auto& record : Backend().RecordsOf(AudioAction::Pitch)) {
            pitches.push_back(record.Value);
        }
        // A started voice has one volume record, so the length of the expected volumes doubles as
        // the number of plays.
        EXPECT_EQ(Count(AudioAction::Play), row.volumes.size());
        EXPECT_EQ(volumes, row.volumes);
        EXPECT_EQ(pitches, row.pitches);
        EXPECT_EQ(WarningCount(), 0U);
        // A jukebox left in the scene would still be there when the next row loads its own.
        for (const auto& root : roots) {
            engine::DestroyImmediate(*root);
        }
    }
}

TEST_F(SoundContentScene, ABadCurveIsReportedAndTheGroupKeepsItsDefault) {
    // 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38, so it cannot be
    // a finite curve value. It is the second number of the second key, hence keys[1][1] in the
    // warning.
    LoadScene(*this, JukeboxWith(R"(, "VolumeCurve": {"keys": [[0, 0], [1, 1e39]]})"));
    Step();
    const std::vector<std::string> warnings = LogSink().Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0],
              "scenes/garage.scene.json: Jukebox: Pim.Audio.PlaySoundClip.Clip.SoundGroups[0]."
              "VolumeCurve: not a curve: keys[1][1]: expected a finite number");
    ASSERT_EQ(Count(AudioAction::Volume), 1U);
    // A volume equal to the strength is what the default straight line gives, so the rejected
    // curve left no half-read keys behind.
    EXPECT_FLOAT_EQ(Backend().RecordsOf(AudioAction::Volume)[0].Value, 0.5F);
}

// A bus adjuster names the mixer it lowers: the one of the sound library asset, or, left out,
// the game's.
TEST_F(SoundContentScene, TheSceneNamesTheMixerABusAdjusterLowers) {
    struct Row {
        const char* name;
        const char* mixer;
        float musicAfterAdjusting;
        std::size_t warnings;
    };
    const Row rows[] = {
        {"the library's mixer by its asset", R"("Mixer": "SoundGroups",)", -6.0F, 0U},
        {"left out: the game's mixer", "", -6.0F, 0U},
        {"a mixer the game does not have", R"("Mixer": "Studio",)", 0.0F, 2U},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The mixer outlives the row's scene. Without this reset the -6 of the second row would
        // still stand in the third, which expects an untouched 0.
        ASSERT_TRUE(Audio().Mixer().SetFloat("MusicVolume", 0.0F));
        LogSink().Clear();
        // The mixer fragment ends in its own comma, so that the empty one still leaves valid JSON
        // in front of BusesToAdjust.
        const auto roots = LoadScene(*this, std::string(R"({"objects": [{"name": "Pause",
            "components": [{"type": "Pim.BusSoundAdjuster", )") +
                                                row.mixer +
                                                R"( "BusesToAdjust": ["MusicVolume"],
            "AdjustVariableBy": -6}]}]})");
        Step();
        auto* adjuster = roots.at(0)->GetComponent<BusSoundAdjuster>();
        ASSERT_NE(adjuster, nullptr);
        adjuster->AdjustVolume();
        // Starts at a value no row expects, so a read that left it unwritten could not pass for a
        // result.
        float music = 1.0F;
        ASSERT_TRUE(Audio().Mixer().GetFloat("MusicVolume", music));
        EXPECT_FLOAT_EQ(music, row.musicAfterAdjusting);
        EXPECT_EQ(WarningCount(), row.warnings);
        if (row.warnings > 0) {
            EXPECT_NE(LogSink().Messages(engine::LogLevel::Warning)[0].find("no mixer 'Studio'"),
                      std::string::npos);
        }
        engine::DestroyImmediate(*roots.at(0));
    }
}

// Tools list the curves and the mixer with the other designer fields.
TEST_F(SoundContentScene, TheRegistryListsTheCurvesAndTheMixer) {
    struct Row {
        const char* type;
        const char* field;
        const char* described;
    };
    const Row rows[] = {
        {"Pim.Audio.SingleSoundGroup", "VolumeCurve", "curve"},
        {"Pim.Audio.SingleSoundGroup", "PitchCurve", "curve"},
        {"Pim.BusSoundAdjuster", "Mixer", "string"},
    };
    // For a tool to offer a field it must be found under its registered type name, be writable and
    // not be hidden; the type's description tells which kind of editor fits.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + "." + row.field);
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(row.type);
        ASSERT_NE(type, nullptr);
        const engine::FieldInfo* field = type->FindField(row.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Type().Describe(), row.described);
        EXPECT_FALSE(field->IsReadOnly());
        EXPECT_FALSE(field->Annotations().Hidden);
    }
}

}  // namespace
}  // namespace Pim::Audio
