// The shipped menu and loading screen, loaded from the content folder with the game's own sound
// groups over the recording back end: a child taps through the menu into a level, and what each
// tap made heard (which group, at which volume) is read from the records.

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "game/levels/LevelSelect.h"
#include "game/levels/LevelsTypes.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneList.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::Audio {
namespace {

using engine::audio::AudioAction;
using Heard = std::vector<std::string>;

class SoundScenes : public UI::testing::MenuFixture {
protected:
    SoundScenes() {
        Levels::RegisterLevelsTypes(engine::TypeRegistry::Instance());
        SceneList::ReloadAsset();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        SceneList::UseAsset(std::nullopt);
    }

    engine::audio::RecordingAudioBackend& Backend() { return audio->Backend(); }

    // What the back end was asked since the last call, one line per voice started ("UI_Click
    // 1.00": its group and the volume it sounds at once the frame is over, the strength of a
    // clip included) or stopped ("stop MenuTune"), in order.
    Heard TakeHeard() {
        std::map<engine::audio::VoiceId, float> volume;
        for (const engine::audio::AudioRecord& record : Backend().Records()) {
            if (record.Action == AudioAction::Play || record.Action == AudioAction::Volume) {
                volume[record.Voice] = record.Value;
            }
        }
        Heard heard;
        for (const engine::audio::AudioRecord& record : Backend().Records()) {
            if (record.Action == AudioAction::Play) {
                char line[96];
                std::snprintf(line, sizeof line, "%s %.2f", record.Group.c_str(),
                              static_cast<double>(volume[record.Voice]));
                heard.emplace_back(line);
            } else if (record.Action == AudioAction::Stop) {
                heard.push_back("stop " + record.Group);
            }
        }
        Backend().ClearRecords();
        return heard;
    }

    // A named part of the live profile entry at `index` ("ProfileImage", "AddUserButton").
    static engine::GameObject& Part(std::size_t index, std::string_view child) {
        engine::Transform* found = Entry(index).GetTransform().Find(child);
        EXPECT_NE(found, nullptr) << child;
        return found == nullptr ? Entry(index) : found->GetGameObject();
    }
};

// Each tap clicks; the two menus play the tune as they open and stop it as they close; adding a
// profile and saving a name add a sound of their own.
TEST_F(SoundScenes, EveryTapOfTheMenuIsHeard) {
    struct Row {
        const char* name;
        std::function<void(SoundScenes&)> act;
        Heard heard;
    };
    const std::vector<Row> rows = {
        // The first profile of a new device starts the first-time flow: the guide greets it.
        {"the profile menu opens",
         [](SoundScenes& test) { test.LoadMenu(); },
         {"MenuTune 0.60", "onboarding.vo.present_tumbo 1.00"}},
        {"a profile is added",
         [](SoundScenes& test) { test.Tap(Part(1, "AddUserButton")); },
         {"UI_Click 1.00", "Profile_Add 1.00"}},
        {"the pencil opens the rename panel",
         [](SoundScenes& test) { test.Tap(Part(0, "ChangeNameButton")); },
         {"UI_Click 1.00"}},
        {"the name is saved",
         [](SoundScenes& test) { test.Tap("EditUserPanel/Window/Box/SaveButton"); },
         {"UI_Click 1.00", "Profile_Save 1.00"}},
        {"a profile is chosen: the main menu takes over the tune",
         [](SoundScenes& test) { test.Tap(Part(0, "ProfileImage")); },
         {"UI_Click 1.00", "stop MenuTune", "MenuTune 0.60"}},
        {"back to the profiles",
         [](SoundScenes& test) { test.Tap("MainMenu/ChangePlayerButton"); },
         {"UI_Click 1.00", "stop MenuTune", "MenuTune 0.60"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act(*this);
        EXPECT_EQ(TakeHeard(), row.heard);
    }
    EXPECT_EQ(WarningCount(), 0U) << Problems();
}

// The levels button clicks, and the elevator hums from the moment the loading screen is up until
// the level takes over: in every frame of the ride one hum voice sounds, its short recording
// starting again each time it ends, and none is left once the level is there.
TEST_F(SoundScenes, TheElevatorHumsWhileItMoves) {
    // A child past the guided flows: the board opens at once and no guide speaks.
    Users::UserData::CreateCurrentUser().CurrentOnboardingStage =
        Users::User::OnboardingStage::Finished;
    for (const int number : {1, 2}) {
        SCOPED_TRACE(number);
        LoadMenu();
        Tap(Part(0, "ProfileImage"));
        TakeHeard();

        Tap("MainMenu/LevelsButton");
        Step();
        EXPECT_EQ(TakeHeard(), (Heard{"UI_Click 1.00"}));
        StepSeconds(1.0);
        engine::FindObjectOfType<LevelSelectDisplay>()->LevelSelected(number);
        for (int waited = 0; engine::FindObjectOfType<LoadingScreen>() == nullptr && waited < 300;
             ++waited) {
            Step();
        }
        ASSERT_NE(engine::FindObjectOfType<LoadingScreen>(), nullptr);
        Step();
        EXPECT_EQ(TakeHeard(), (Heard{"ElevatorHum 0.56"}));

        int frames = 0;
        while (engine::FindObjectOfType<LoadingScreen>() != nullptr && frames < 600) {
            EXPECT_EQ(audio->Service().VoicesOf("ElevatorHum").size(), 1U) << "frame " << frames;
            Step();
            ++frames;
        }
        const std::string level = "level" + std::to_string(number);
        EXPECT_EQ(ActiveSceneName(), level);
        EXPECT_TRUE(audio->Service().VoicesOf("ElevatorHum").empty());
        // The back end's voices last a second, and the ride two at least.
        Heard hums;
        for (const std::string& line : TakeHeard()) {
            if (line.starts_with("ElevatorHum")) {
                hums.push_back(line);
            }
        }
        EXPECT_GE(hums.size(), 2U);
        EXPECT_EQ(hums.front(), "ElevatorHum 0.56");
    }
    EXPECT_EQ(ErrorCount(), 0U) << Problems();
}

}  // namespace
}  // namespace Pim::Audio
