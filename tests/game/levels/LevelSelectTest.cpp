// The level-select board built in code: 25 buttons (one connector to each from the one before),
// the release calendar on a manual clock and the profile's progress deciding each button's state,
// presses that enter a level or are refused, and the leaving routine's story through the loading
// screen.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSelect.h"
#include "game/levels/LoadingScreen.h"
#include "game/users/DateHandler.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using State = LevelSelectButton::State;

// Stands in for the guide's exit interrupt: the board switches it on and asks it to start.
class ExitInterrupt final : public engine::Component {
public:
    int Activations = 0;
    void Activate() { ++Activations; }
    PIM_REFLECTABLE(ExitInterrupt);
};

PIM_REFLECT(ExitInterrupt, "Test.ExitInterrupt", .Method("Activate", &ExitInterrupt::Activate));

// "menu" holds the board (with its machine, off the shelf) and a second machine; "loading" is a
// bare loading screen; levels 1 to 7 and 25 have scenes, 8 to 24 do not.
class LevelSelectBoard : public LevelsFixture {
protected:
    LevelSelectBoard() {
        engine::TypeRegistry::Instance().Register<ExitInterrupt>();
        Users::UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        DateHandler::SetClock(&clock);
        std::vector<std::string> scenes = {"menu", "loading"};
        for (int level = 1; level <= 7; ++level) {
            scenes.push_back("level" + std::to_string(level));
        }
        scenes.emplace_back("level25");
        UseScenes(scenes);
        MakeScene("menu", [this](engine::Scene& scene) { MakeBoard(scene); });
        MakeScene("loading", [](engine::Scene& scene) {
            engine::GameObject::Create("Loading", scene).AddComponent<LoadingScreen>();
        });
        for (int level = 1; level <= 7; ++level) {
            MakeScene("level" + std::to_string(level), [](engine::Scene&) {});
        }
        child = &Users::UserData::CreateCurrentUser();
        OpenScene("menu");
        LogSink().Clear();
        story.clear();
    }
    void TearDown() override {
        LevelsFixture::TearDown();
        DateHandler::SetClock(nullptr);
        Users::UserData::SetBackend(nullptr);
    }

    void MakeBoard(engine::Scene& scene) {
        engine::GameObject& root = engine::GameObject::Create("Board", scene);
        root.AddComponent<DisplayableObject>();
        board = &root.AddComponent<LevelSelectDisplay>();
        for (int level = 1; level <= LevelManager::MaxLevel; ++level) {
            engine::GameObject& button =
                engine::GameObject::Create("Level" + std::to_string(level), root.GetTransform());
            button.AddComponent<LevelSelectButton>().LevelNr = level;
            if (level > 1) {
                auto& connector =
                    engine::GameObject::Create("To" + std::to_string(level), root.GetTransform())
                        .AddComponent<LevelSelectButtonConnector>();
                connector.FromLevel = level - 1;
                connector.ToLevel = level;
            }
        }
        engine::GameObject& other = engine::GameObject::Create("Workshop", scene);
        workshop = &other.AddComponent<DisplayableObject>();
        engine::GameObject& guide = engine::GameObject::Create("Guide", scene);
        guide.SetActive(false);
        interrupt = &guide.AddComponent<ExitInterrupt>();
    }

    // The calendar shows `day` December 2017, noon.
    void ReleaseDays(int day) {
        ShowDate(local_days{2017y / December / static_cast<unsigned>(day)});
    }
    void ShowDate(local_days date) {
        clock.Set(system_clock::time_point{(date + 12h).time_since_epoch()});
    }
    std::string States() {
        board->Refresh();
        std::string shown;
        for (int level = 1; level <= LevelManager::MaxLevel; ++level) {
            const State state = board->Button(level)->CurrentState;
            shown += state == State::Finished    ? 'F'
                     : state == State::Playable  ? 'P'
                     : state == State::Available ? 'A'
                                                 : '-';
        }
        return shown;
    }
    void Press(int level) { board->Button(level)->OnPointerClick({}); }
    bool LoadingAsked() const {
        for (const std::string& entry : story) {
            if (entry.starts_with("loaded loading")) {
                return true;
            }
        }
        return false;
    }

    engine::platform::ManualClock clock;
    Users::User* child = nullptr;
    LevelSelectDisplay* board = nullptr;
    DisplayableObject* workshop = nullptr;
    ExitInterrupt* interrupt = nullptr;
};

// F finished, P playable (the next level), A released but not reached, - locked. Levels 8 to 24
// have no scene in this fixture and stay locked whatever the calendar says.
TEST_F(LevelSelectBoard, ButtonStatesFollowTheCalendarAndTheProfile) {
    const auto december = [](unsigned day) { return local_days{2017y / December / day}; };
    struct Row {
        const char* name;
        local_days date;
        int finished;
        const char* expected;
    } rows[] = {
        {"a new profile on the first day", december(1), 0, "P------------------------"},
        {"before the calendar starts one level is open", local_days{2017y / November / 20}, 0,
         "P------------------------"},
        {"three finished on day five", december(5), 3, "FFFPA--------------------"},
        {"the clock set back below the progress", december(5), 7, "FFFFF--------------------"},
        {"day seven, nothing finished", december(7), 0, "PAAAAAA------------------"},
        {"day 24 opens the last level too", december(24), 0, "PAAAAAA-----------------A"},
        {"everything but the last finished", december(25), 24, "FFFFFFF-----------------F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowDate(row.date);
        child->LastLevelFinished = row.finished;
        EXPECT_EQ(States(), row.expected);
    }
    EXPECT_EQ(WarningCount(), 0U) << "levels without a scene are a fact of the content";
}

TEST_F(LevelSelectBoard, OnboardingOpensNothingUntilItEnablesTheFirstLevel) {
    ReleaseDays(10);
    int lit = 0;
    const engine::Connection heard1 = board->OnboardingLightUpLevel.Subscribe([&lit] { ++lit; });
    board->OnboardingStart();
    EXPECT_EQ(States(), "-------------------------");
    board->OnboardingEnableFirstLevel();
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(States(), "P------------------------");
}

TEST_F(LevelSelectBoard, ConnectorsShowTheStateOfTheLevelTheyLeadTo) {
    ReleaseDays(5);
    child->LastLevelFinished = 2;
    board->Refresh();
    std::string shown;
    for (const auto* connector :
         board->GetGameObject().GetComponentsInChildren<LevelSelectButtonConnector>()) {
        shown += std::to_string(connector->ToLevel) + ":" +
                 std::to_string(static_cast<int>(connector->CurrentState)) + " ";
        if (connector->ToLevel == 6) {
            break;
        }
    }
    EXPECT_EQ(shown, "2:0 3:1 4:2 5:2 6:3 ");
}

// Only a finished or the next level is entered; a released level not reached, a locked one and a
// level without a scene are refused and load nothing.
TEST_F(LevelSelectBoard, PressingAClosedLevelIsRefusedAndLoadsNothing) {
    ReleaseDays(25);
    child->LastLevelFinished = 7;
    board->Refresh();
    int entered = 0;
    int refused = 0;
    const engine::Connection heard2 = board->EnterLevel.Subscribe([&entered] { ++entered; });
    const engine::Connection heard3 = board->FailToEnterLevel.Subscribe([&refused] { ++refused; });
    Press(9);  // released, not reached
    Press(8);  // the next level, but without a scene
    StepSeconds(12.0);
    EXPECT_EQ(board->Button(8)->CurrentState, State::Unavailable);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(LoadingAsked());
    EXPECT_TRUE(workshop->Enabled()) << "the other machines still work";
}

// The guide is sent out, the other machines are switched off, and the level loads when the guide
// reports it has left, half a second later.
TEST_F(LevelSelectBoard, EnteringALevelWaitsForTheGuideThenLoadsIt) {
    ReleaseDays(5);
    child->LastLevelFinished = 2;
    board->Refresh();
    int entered = 0;
    const engine::Connection heard4 = board->EnterLevel.Subscribe([&entered] { ++entered; });
    board->NavMeshObstacle = engine::Ref<engine::Component>(*workshop);
    board->CharacterExitInterrupt = engine::Ref<engine::Component>(*interrupt);

    Press(3);
    Press(2);  // a second press while leaving is not a second trip
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(interrupt->GetGameObject().ActiveSelf());
    EXPECT_EQ(interrupt->Activations, 1) << "the guide is sent out once";
    EXPECT_FALSE(workshop->Enabled());
    Step();
    EXPECT_FALSE(board->GetComponent<DisplayableObject>()->Enabled());
    StepSeconds(3.0);
    EXPECT_FALSE(LoadingAsked()) << "still waiting for the guide";
    board->CharacterExited();
    StepSeconds(0.4);
    EXPECT_FALSE(LoadingAsked());
    StepSeconds(0.3);
    EXPECT_TRUE(LoadingAsked());
    ASSERT_NE(engine::FindObjectOfType<LoadingScreen>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<LoadingScreen>()->Change().Scene, "level3");
    EXPECT_EQ(engine::FindObjectOfType<LoadingScreen>()->Change().Direction,
              ElevatorDirection::Down);
}

TEST_F(LevelSelectBoard, AGuideThatNeverLeavesHoldsTheLevelForTenAndAHalfSeconds) {
    ReleaseDays(25);
    child->LastLevelFinished = 24;
    board->CharacterExitInterrupt = engine::Ref<engine::Component>(*interrupt);
    board->Refresh();
    Press(25);
    StepSeconds(10.4);
    EXPECT_FALSE(LoadingAsked());
    StepSeconds(0.2);
    ASSERT_TRUE(LoadingAsked());
    const SceneChange& change = engine::FindObjectOfType<LoadingScreen>()->Change();
    EXPECT_EQ(change.Scene, "level25");
    EXPECT_EQ(change.Direction, ElevatorDirection::Up) << "the last level is up the elevator";
}

// With no guide in the room there is nobody to wait for.
TEST_F(LevelSelectBoard, WithoutAGuideTheLevelLoadsHalfASecondLater) {
    ReleaseDays(3);
    board->Refresh();
    Press(1);
    StepSeconds(0.4);
    EXPECT_FALSE(LoadingAsked());
    StepSeconds(0.2);
    EXPECT_TRUE(LoadingAsked());
}

// A load the loading screen refuses (the level's scene went from the game after the board saw it)
// gives the room back instead of leaving every machine switched off.
TEST_F(LevelSelectBoard, ALoadTheLoadingScreenRefusesGivesTheRoomBack) {
    ReleaseDays(3);
    board->Refresh();
    UseScenes({"menu", "loading"});
    Press(1);
    StepSeconds(1.0);
    EXPECT_FALSE(LoadingAsked());
    EXPECT_EQ(ErrorCount(), 1U) << "the loading screen's refusal";
    EXPECT_TRUE(workshop->Enabled());
    EXPECT_TRUE(board->GetComponent<DisplayableObject>()->Enabled());
    EXPECT_FALSE(board->IsLeaving());
}

}  // namespace
}  // namespace Pim::Levels::testing
