#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundLibraryContent.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"

namespace engine::audio {
namespace {

// Two spoken lines: one recorded in Swedish and English with known lengths, one whose recording
// has no length written down.
constexpr std::string_view LINES = R"({
  "groups": {
    "Hello": {"variations": [
      {"file": "voices/sv/hello.wav", "language": "sv", "seconds": 2.0},
      {"file": "voices/en/hello.wav", "language": "en", "seconds": 1.5}]},
    "Plain": {"variations": [{"file": "sounds/plain.wav"}]}
  }
})";

// A headless engine at 0.25 s frames with an audio service over the recording back end.
class VoiceOverTest : public engine::testing::EngineFixture {
protected:
    VoiceOverTest() : EngineFixture(QuarterSeconds()) {
        auto made = std::make_unique<RecordingAudioBackend>();
        backend = made.get();
        service =
            std::make_unique<AudioService>(std::move(made), SoundLibrary::FromJsonText(LINES));
        service->AttachTo(GetEngine());
    }
    void TearDown() override {
        service.reset();
        EngineFixture::TearDown();
    }
    static engine::testing::EngineFixtureSettings QuarterSeconds() {
        engine::testing::EngineFixtureSettings settings;
        settings.FrameSeconds = 0.25;
        return settings;
    }

    // Speaks `group` and steps frames until the line reports its end (at most 40 frames); the
    // seconds that took, and how often the end was reported, in `ends`.
    double SecondsUntilFinished(std::string_view group, double fallback, int& ends, bool& heard) {
        ends = 0;
        VoiceHandle voice = service->Speak(group, fallback);
        heard = voice.IsHeard();
        voice.SubscribeFinished([&ends](VoiceHandle) { ++ends; });
        for (int frame = 1; frame <= 40; ++frame) {
            Step();
            if (ends > 0) {
                // A few frames more: the end is reported once.
                Step(4);
                return frame * FrameSeconds();
            }
        }
        return -1.0;
    }

    RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<AudioService> service;
};

TEST_F(VoiceOverTest, ALineIsSpokenInTheFirstPreferredLanguageItWasRecordedIn) {
    struct Row {
        const char* name;
        std::vector<std::string> languages;
        int variation;
        double seconds;
    };
    const Row rows[] = {
        {"English first", {"en", "sv"}, 1, 1.5},
        {"a language it lacks falls back to the next", {"de", "sv"}, 0, 2.0},
        {"Swedish first", {"sv", "en"}, 0, 2.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend->ClearRecords();
        service->SetLanguages(row.languages);
        int ends = 0;
        bool heard = false;
        // The recording back end lets a voice of known length sound exactly that long.
        EXPECT_DOUBLE_EQ(SecondsUntilFinished("Hello", 9.0, ends, heard), row.seconds);
        EXPECT_TRUE(heard);
        EXPECT_EQ(ends, 1);
        const std::vector<AudioRecord> plays = backend->RecordsOf(AudioAction::Play);
        ASSERT_EQ(plays.size(), 1U);
        EXPECT_EQ(plays[0].Variation, row.variation);
    }
}

TEST_F(VoiceOverTest, ALineThatCannotSoundEndsAfterItsExpectedLength) {
    struct Row {
        const char* name;
        const char* group;
        bool failing;
        double expected;
    };
    // Fallback 3 s; the Swedish recording of Hello is known to last 2 s.
    const Row rows[] = {
        {"a recording that does not play lasts as long as it would have", "Hello", true, 2.0},
        {"one of unknown length lasts the fallback", "Plain", true, 3.0},
        {"an unknown group lasts the fallback", "Nobody", false, 3.0},
    };
    service->SetLanguages({"sv"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend->FailingGroups =
            row.failing ? std::vector<std::string>{row.group} : std::vector<std::string>{};
        int ends = 0;
        bool heard = true;
        EXPECT_DOUBLE_EQ(SecondsUntilFinished(row.group, 3.0, ends, heard), row.expected);
        EXPECT_FALSE(heard);
        EXPECT_EQ(ends, 1);
    }
    // Nothing reached the back end, and each silent group was warned about once.
    EXPECT_TRUE(backend->RecordsOf(AudioAction::Play).empty());
    EXPECT_EQ(LogSink().Messages(LogLevel::Warning).size(), 3U);
}

TEST_F(VoiceOverTest, StoppingOrFadingASilentLineEndsItThen) {
    backend->FailingGroups = {"Hello"};
    service->SetLanguages({"sv"});
    int ends = 0;

    VoiceHandle stopped = service->Speak("Hello", 3.0);
    stopped.SubscribeFinished([&ends](VoiceHandle) { ++ends; });
    Step();
    EXPECT_TRUE(stopped.IsPlaying());
    service->StopGroup("Hello");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(stopped.IsPlaying());

    VoiceHandle faded = service->Speak("Hello", 3.0);
    faded.SubscribeFinished([&ends](VoiceHandle) { ++ends; });
    faded.FadeOut(0.5F);
    Step(2);
    EXPECT_EQ(ends, 2);
    // Neither touched the back end.
    EXPECT_TRUE(backend->Records().empty());
}

TEST(SoundLibraryIncludes, IncludedAssetsJoinTheLibraryOnceEach) {
    const engine::testing::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "data");
        std::ofstream(folder.Path() / "data" / (name + ".json")) << text;
    };
    write("SoundGroups", R"({"include": ["Voices", "Missing", "Voices"],
      "groups": {"Click": {"variations": [{"file": "a.wav"}]}}})");
    // It includes the first asset back, and a group of the same name.
    write("Voices", R"({"include": ["SoundGroups", "More"],
      "buses": {"Voice": "VoiceVolume"}, "mixer": {"VoiceVolume": -3},
      "groups": {"Hi": {"bus": "Voice", "variations": [{"file": "hi.wav", "language": "en"}]},
                 "Click": {"variations": [{"file": "other.wav"}]}}})");
    write("More", R"({"groups": {"Bye": {"variations": [{"file": "bye.wav"}]}}})");
    const AssetCatalogue catalogue(folder.Path());

    const SoundLibrary library = LoadSoundLibrary(catalogue);

    EXPECT_EQ(library.Groups.size(), 3U);  // Click, Hi and Bye
    EXPECT_EQ(library.FindGroup("Click")->Variations[0].File, "a.wav");
    EXPECT_EQ(library.FindGroup("Hi")->Variations[0].Language, "en");
    EXPECT_EQ(library.Buses.at("Voice"), "VoiceVolume");
    EXPECT_FLOAT_EQ(library.MixerParameters.at("VoiceVolume"), -3.0F);
    // The clash and the missing asset are reported; the loop back is not read twice.
    EXPECT_EQ(library.Problems.size(), 2U) << ::testing::PrintToString(library.Problems);
}

}  // namespace
}  // namespace engine::audio
