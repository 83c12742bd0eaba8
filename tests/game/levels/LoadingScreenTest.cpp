// The loading screen: the routine's story from the menu into a level, its two-second wait, the
// refusals while it is up (two quick requests, an empty name), the refusal of names that are no
// scene of the game, the way back to the menu when a scene cannot be loaded, the elevator's
// direction, the level view sent to the game statistics, and the scene loaders in front of it.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "game/data/StatisticsManager.h"
#include "game/framework/ParameterAnimator.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneChangeRequester.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

constexpr const char* DISALLOWED = "Loading scene already active, disallow level loading";
constexpr const char* NOTHING_TO_LOAD = "No scene to load, level loading ignored";
constexpr int LOADING_LAYER = 5;

// Scenes "menu" and "level1" with a camera each, and "loading": a LoadingScreen on layer 5
// with its camera, an inactive listener and an elevator whose controller has "speed". The list
// also names "level2", which the builder does not know (its file is gone), and "level3", which
// builds with no objects at all (what a file that is not JSON gives).
class LoadingScreenFlow : public LevelsFixture {
protected:
    LoadingScreenFlow() {
        UseScenes({"splash", "menu", "loading", "level1", "level2", "level3"});
        GetEngine().Scenes().SetBuildList({"menu", "loading", "level1", "level2", "level3"});
        MakeScene("menu", [this](engine::Scene& scene) { CameraObject("MenuCamera", scene); });
        MakeScene("level1", [this](engine::Scene& scene) { CameraObject("Level1Camera", scene); });
        MakeScene("level3", [](engine::Scene&) {});
        MakeScene("loading", [this](engine::Scene& scene) { MakeLoadingScene(scene); });
        OpenScene("menu");
        LevelManager::Instance();
        LogSink().Clear();
        story.clear();
    }

public:
    // The loading screen's scene as the fixture makes it.
    void MakeLoadingScene(engine::Scene& scene) {
        engine::GameObject& root = engine::GameObject::Create("Loading", scene);
        root.SetLayer(LOADING_LAYER);
        auto& screen = root.AddComponent<LoadingScreen>();
        engine::GameObject& camera = CameraObject("LoadingCamera", scene);
        camera.GetTransform().SetParent(&root.GetTransform());
        camera.GetTransform().SetLocalPosition({3.0F, 1.0F, 0.0F});
        engine::GameObject& listener = engine::GameObject::Create("Listener", root.GetTransform());
        listener.SetActive(false);
        engine::GameObject& elevator = engine::GameObject::Create("Elevator", root.GetTransform());
        auto& animator = elevator.AddComponent<Utils::ParameterAnimator>();
        animator.SetController(engine::AnimatorController::FromJsonText(
            R"({"parameters": [{"name": "speed", "type": "Float"}]})"));
        engine::GameObject::Create("Cabin", elevator.GetTransform());
        screen.LoadingsScreenCamera =
            engine::Ref<engine::render::Camera>(*camera.GetComponent<engine::render::Camera>());
        screen.Elevator = engine::Ref<engine::Animator>(animator);
        screen.Listener = engine::Ref<engine::GameObject>(listener);
    }
    engine::GameObject* Find(const char* name) {
        return engine::FindByName(name, engine::IncludeInactive::Yes);
    }
    // The change the loading screen that is up carries out; none while no loading screen is up.
    std::optional<SceneChange> ChangeUnderWay() {
        const auto* screen = engine::FindObjectOfType<LoadingScreen>();
        return screen != nullptr ? std::optional<SceneChange>(screen->Change()) : std::nullopt;
    }
};

TEST_F(LoadingScreenFlow, RoutineSwitchesCamerasUnloadsLoadsAndRemovesItself) {
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    const Story expected = {
        "loaded loading [active menu]",
        "camera off MenuCamera [active loading]",
        "unloaded menu [active loading]",
        "loaded level1 [active loading]",
        "camera off LoadingCamera [active loading]",
        "unloaded loading [active level1]",
    };
    EXPECT_EQ(story, expected);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
    EXPECT_EQ(WarningCount(), 0U);
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(LoadingScreenFlow, StartPutsTreeOnItsLayerTurnsListenerOnAndHoldsCamera) {
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    Step(3);
    for (const char* name : {"Loading", "LoadingCamera", "Listener", "Elevator", "Cabin"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Find(name), nullptr);
        EXPECT_EQ(Find(name)->Layer(), LOADING_LAYER);
    }
    EXPECT_TRUE(Find("Listener")->ActiveSelf());
    EXPECT_EQ(Find("LoadingCamera")->GetTransform().LocalPosition(), glm::vec3(0.0F));
}

TEST_F(LoadingScreenFlow, ElevatorDirectionFollowsTheRequest) {
    struct Row {
        const char* name;
        ElevatorDirection direction;
        float speed;
    };
    const Row rows[] = {{"down", ElevatorDirection::Down, 1.0F},
                        {"up", ElevatorDirection::Up, -1.0F}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenScene("menu");
        LoadingScreen::LoadLevel(SceneChange::ToScene("level1", row.direction));
        Step(3);
        ASSERT_TRUE(ChangeUnderWay());
        EXPECT_EQ(ChangeUnderWay()->Direction, row.direction);
        const auto* animator = Find("Elevator")->GetComponent<Utils::ParameterAnimator>();
        EXPECT_FLOAT_EQ(animator->GetFloat("speed"), row.speed);
        StepSeconds(4.0);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    }
}

TEST_F(LoadingScreenFlow, OldScenesStayForTheTwoSecondWait) {
    engine::GameObject* menuCamera = Find("MenuCamera");
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    std::optional<double> camerasOffAt;
    std::optional<double> menuGoneAt;
    while (!menuGoneAt && GetEngine().Time().Time() < 10.0) {
        Step();
        const double now = GetEngine().Time().Time();
        if (!camerasOffAt && !menuCamera->ActiveSelf()) {
            camerasOffAt = now;
        }
        if (GetEngine().Scenes().FindScene("menu") == nullptr) {
            menuGoneAt = now;
        }
    }
    ASSERT_TRUE(camerasOffAt);
    ASSERT_TRUE(menuGoneAt);
    // The unload is asked for after the wait and done at the end of the next frame.
    EXPECT_GE(*menuGoneAt - *camerasOffAt, 2.0 - 1e-6);
    EXPECT_LE(*menuGoneAt - *camerasOffAt, 2.0 + 3 * FrameSeconds());
}

TEST_F(LoadingScreenFlow, RequestWhileLoadingIsRefused) {
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    Step(3);
    StepSeconds(1.0);
    LoadingScreen::LoadLevel(SceneChange::ToScene("level2", ElevatorDirection::Up));
    EXPECT_EQ(Warnings(), std::vector<std::string>{DISALLOWED});
    ASSERT_TRUE(ChangeUnderWay());
    EXPECT_EQ(ChangeUnderWay()->Scene, "level1");
    EXPECT_EQ(ChangeUnderWay()->Direction, ElevatorDirection::Down);
    StepSeconds(3.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// The scene manager lists an added scene only a frame after the request, so the guard counts the
// request itself: a second call in the same frame must not add a second loading screen.
TEST_F(LoadingScreenFlow, TwoQuickRequestsBringUpOneLoadingScreen) {
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    EXPECT_TRUE(LoadingScreen::IsSceneCurrentlyLoaded());
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    Step(2);
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{DISALLOWED, DISALLOWED}));
    StepSeconds(4.0);
    EXPECT_EQ(std::count(story.begin(), story.end(), "loaded loading [active menu]"), 1);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// A level without a scene gives an empty name; a loading screen brought up for it would stop
// early and stay up, refusing every later request.
TEST_F(LoadingScreenFlow, EmptyNameLeavesTheLoadingScreenAway) {
    auto& loader = engine::GameObject::Create("Loader").AddComponent<Utils::SceneChangeRequester>();
    LoadingScreen::LoadLevel(SceneChange::ToScene("", ElevatorDirection::Down));
    LoadingScreen::LoadLevel(SceneChange::ToScene("  ", ElevatorDirection::Up));
    loader.LoadLevel(9);
    Step(3);
    // The level asked for without a scene is named, then refused like an empty name.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  NOTHING_TO_LOAD, NOTHING_TO_LOAD,
                  "[LevelManager:Pim.LevelManager] Found no scene for level 9", NOTHING_TO_LOAD}));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
    EXPECT_TRUE(story.empty());

    loader.LoadLevel(1);
    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// A name that is no scene of the game is refused before anything changes: the scene the request
// came from stays, with its objects, and the next good request goes through.
TEST_F(LoadingScreenFlow, NameThatIsNoSceneIsRefusedBeforeAnythingIsUnloaded) {
    struct Row {
        const char* name;
        const char* scene;
        const char* error;
    };
    const Row rows[] = {
        {"not in the scene list", "nowhere", "No scene called \"nowhere\", level loading ignored"},
        {"letter case differs", "Level1", "No scene called \"Level1\", level loading ignored"},
        // Loading it as the level would bring up one loading screen after another.
        {"the loading screen itself", "loading",
         "\"loading\" is the loading screen, level loading ignored"},
    };
    OpenScene("level1");
    story.clear();
    const engine::Ref<engine::GameObject> levelCamera(Find("Level1Camera"));
    auto& loader = engine::GameObject::Create("Loader").AddComponent<Utils::SceneChangeRequester>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        loader.LoadScene(row.scene);
        EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
        StepSeconds(3.0);
        EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error), std::vector<std::string>{row.error});
        EXPECT_TRUE(Warnings().empty());
        EXPECT_TRUE(story.empty());
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
        ASSERT_TRUE(levelCamera);
        EXPECT_TRUE(levelCamera->ActiveSelf());
    }

    loader.LoadSceneGoingUp("menu");
    Step(2);
    ASSERT_TRUE(ChangeUnderWay());
    EXPECT_EQ(ChangeUnderWay()->Scene, "menu");
    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
}

// A listed scene that cannot be loaded (its file is gone, or it gives no objects) is found out
// only after the old scenes went: the menu takes its place, so the loading screen can still hand
// over and remove itself, and the child can pick again. When the menu cannot be loaded either,
// the scene the change started from is loaded again.
TEST_F(LoadingScreenFlow, SceneThatCannotBeLoadedLeadsBackToTheMenu) {
    struct Row {
        const char* name;
        const char* scene;
        bool menuBroken;
        Story expected;
        std::vector<std::string> errors;
        const char* shown;
    };
    const Row rows[] = {
        {"the builder does not know it",
         "level2",
         false,
         {"loaded loading [active level1]", "camera off Level1Camera [active loading]",
          "unloaded level1 [active loading]", "loaded menu [active loading]",
          "camera off LoadingCamera [active loading]", "unloaded loading [active menu]"},
         {"cannot load scene \"level2\": no such scene",
          "Could not load scene \"level2\", going back to \"menu\""},
         "menu"},
        {"it gives no objects",
         "level3",
         false,
         {"loaded loading [active level1]", "camera off Level1Camera [active loading]",
          "unloaded level1 [active loading]", "loaded level3 [active loading]",
          "unloaded level3 [active loading]", "loaded menu [active loading]",
          "camera off LoadingCamera [active loading]", "unloaded loading [active menu]"},
         {"Could not load scene \"level3\", going back to \"menu\""},
         "menu"},
        {"the menu gives no objects either",
         "level2",
         true,
         {"loaded loading [active level1]", "camera off Level1Camera [active loading]",
          "unloaded level1 [active loading]", "loaded menu [active loading]",
          "unloaded menu [active loading]", "loaded level1 [active loading]",
          "camera off LoadingCamera [active loading]", "unloaded loading [active level1]"},
         {"cannot load scene \"level2\": no such scene",
          "Could not load scene \"level2\", going back to \"menu\"",
          "Could not load scene \"menu\", going back to \"level1\""},
         "level1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.menuBroken) {
            MakeScene("menu", [](engine::Scene&) {});
        }
        OpenScene("level1");
        story.clear();
        LogSink().Clear();
        auto& loader =
            engine::GameObject::Create("Loader").AddComponent<Utils::SceneChangeRequester>();
        loader.LoadScene(row.scene);
        StepSeconds(4.0);
        EXPECT_EQ(story, row.expected);
        EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error), row.errors);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{row.shown});
        EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), row.shown);
        EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());

        // Nothing is left blocked: the next request takes the elevator into a level.
        story.clear();
        LogSink().Clear();
        LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
        StepSeconds(4.0);
        ASSERT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
        ASSERT_NE(Find("Level1Camera"), nullptr);
        EXPECT_TRUE(Find("Level1Camera")->ActiveSelf());
        EXPECT_EQ(ErrorCount(), 0U);
        MakeScene("menu", [this](engine::Scene& scene) { CameraObject("MenuCamera", scene); });
    }
}

// When neither the level, nor the menu, nor the scene the change started from can be loaded, the
// loading screen is all that is left; it still steps aside, so the next request goes through.
TEST_F(LoadingScreenFlow, NothingToGoBackToStillLetsTheNextRequestThrough) {
    OpenScene("level1");
    MakeScene("menu", [](engine::Scene&) {});
    MakeScene("level1", [](engine::Scene&) {});
    LoadingScreen::LoadLevel(SceneChange::ToScene("level2", ElevatorDirection::Down));
    StepSeconds(4.0);
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error,
                           "Could not load scene \"level1\", and no other scene to go back to"));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"loading"});
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());

    MakeScene("level1", [this](engine::Scene& scene) { CameraObject("Level1Camera", scene); });
    LogSink().Clear();
    story.clear();
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(ErrorCount(), 0U);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
}

// Each loading screen carries out the change that brought it up, and only that one: a loading
// screen opened some other way after an earlier change stays up with nothing to do, instead of
// taking the child through the earlier change again.
TEST_F(LoadingScreenFlow, ALoadingScreenOpenedDirectlyReplaysNoEarlierChange) {
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    ASSERT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    story.clear();

    GetEngine().Scenes().LoadSceneAsync("loading", engine::LoadMode::Additive);
    StepSeconds(4.0);
    EXPECT_EQ(story, Story{"loaded loading [active level1]"});
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"level1", "loading"}));
    ASSERT_TRUE(ChangeUnderWay());
    EXPECT_EQ(ChangeUnderWay()->Scene, "");
}

// The change is made once, by its caller: a level asked for by number is tracked as that level,
// and the loading screen takes the scene the registry gave for it.
TEST_F(LoadingScreenFlow, AChangeIsResolvedOnceByItsCaller) {
    struct Row {
        const char* name;
        SceneChange change;
        SceneChange expected;
    };
    const Row rows[] = {
        {"a level by number", SceneChange::ToLevel(1, ElevatorDirection::Up),
         SceneChange{"level1", 1, ElevatorDirection::Up}},
        {"a level's scene by name", SceneChange::ToScene("level3", ElevatorDirection::Down),
         SceneChange{"level3", 3, ElevatorDirection::Down}},
        {"a scene that is no level", SceneChange::ToScene("menu", ElevatorDirection::Down),
         SceneChange{"menu", SceneChange::NO_LEVEL, ElevatorDirection::Down}},
        {"a level without a scene", SceneChange::ToLevel(7, ElevatorDirection::Down),
         SceneChange{"", SceneChange::NO_LEVEL, ElevatorDirection::Down}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.change.Scene, row.expected.Scene);
        EXPECT_EQ(row.change.Level, row.expected.Level);
        EXPECT_EQ(row.change.Direction, row.expected.Direction);
    }

    // The loading screen is handed the change as its scene loads, before it starts.
    LoadingScreen::LoadLevel(rows[0].change);
    Step(2);
    ASSERT_TRUE(ChangeUnderWay());
    EXPECT_EQ(ChangeUnderWay()->Scene, "level1");
    EXPECT_EQ(ChangeUnderWay()->Level, 1);
    EXPECT_EQ(ChangeUnderWay()->Direction, ElevatorDirection::Up);
}

// A loading-screen scene that comes up without its LoadingScreen (a broken file) would run no
// change of level and hold every later request off. It is reported and taken away at the next
// request instead, which goes through once the scene is whole again.
TEST_F(LoadingScreenFlow, LoadingSceneWithoutItsComponentHoldsNothingOff) {
    MakeScene("loading", [this](engine::Scene& scene) { CameraObject("LoadingCamera", scene); });
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(3.0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"menu", "loading"}));
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());

    MakeScene("loading", [this](engine::Scene& scene) { MakeLoadingScene(scene); });
    story.clear();
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error),
              std::vector<std::string>{
                  "Scene \"loading\" is up without a LoadingScreen, taking it away"});
    const Story expected = {
        "unloaded loading [active menu]",         "loaded loading [active menu]",
        "camera off MenuCamera [active loading]", "unloaded menu [active loading]",
        "loaded level1 [active loading]",         "camera off LoadingCamera [active loading]",
        "unloaded loading [active level1]",
    };
    EXPECT_EQ(story, expected);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// Content may put the LoadingScreen on its camera's object (or below it) and leave
// LoadingsScreenCamera unset: turning that camera off with the others would stop the routine
// in its wait, and the loading screen would stay up for good.
TEST_F(LoadingScreenFlow, LoadingScreenOnAnUnwiredCameraStillHandsOver) {
    MakeScene("loading", [this](engine::Scene& scene) {
        engine::GameObject& camera = CameraObject("LoadingCamera", scene);
        engine::GameObject& screen = engine::GameObject::Create("Screen", camera.GetTransform());
        screen.AddComponent<LoadingScreen>();
    });
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    const Story expected = {
        "loaded loading [active menu]",     "camera off MenuCamera [active loading]",
        "unloaded menu [active loading]",   "loaded level1 [active loading]",
        "unloaded loading [active level1]",
    };
    EXPECT_EQ(story, expected);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    EXPECT_FALSE(LoadingScreen::IsSceneCurrentlyLoaded());
}

// Views reach the statistics facade; with DebugOutput the manager writes each one to the log,
// which is what is read here (no data client is needed for that).
TEST_F(LoadingScreenFlow, LevelViewReachesTheGameStatistics) {
#if !PIM_DEVELOPMENT
    GTEST_SKIP() << "the manager's debug output is compiled out";
#endif
    engine::GameObject& analytics = engine::GameObject::Create("Analytics");
    analytics.AddComponent<StatisticsManager>().DebugOutput = true;
    LoadingScreen::LoadLevel(SceneChange::ToScene("level1", ElevatorDirection::Down));
    StepSeconds(4.0);
    // A scene of the game that is not a level: the name without digits and '-' is the view.
    UseScenes({"menu", "loading", "level1", "Lab-2"});
    LoadingScreen::LoadLevel(SceneChange::ToScene("Lab-2", ElevatorDirection::Down));
    Step();
    std::vector<std::string> views;
    for (const engine::LogEntry& entry : LogSink().Entries()) {
        if (entry.Message.starts_with("Tracking view-event")) {
            views.push_back(entry.Message);
        }
    }
    EXPECT_EQ(views, (std::vector<std::string>{
                         "Tracking view-event, name: scene-view, viewId: level-1, viewType: scene",
                         "Tracking view-event, name: scene-view, viewId: Lab, viewType: scene"}));
}

TEST_F(LoadingScreenFlow, SceneLoaderDelaysUnlessDisabledFirst) {
    struct Row {
        const char* name;
        float delay;
        bool disableAfterOneSecond;
        bool loadingAt1s4;
        bool loadingAt1s6;
    };
    const Row rows[] = {
        {"disabled before the delay is over", 1.5F, true, false, false},
        {"delayed", 1.5F, false, false, true},
        {"at once", 0.0F, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenScene("menu");
        auto& loader =
            engine::GameObject::Create("Loader").AddComponent<Utils::SceneChangeRequester>();
        loader.Delay = row.delay;
        loader.LoadScene("level1");
        StepSeconds(1.0);
        if (row.disableAfterOneSecond) {
            loader.SetEnabled(false);
        }
        StepSeconds(0.4);
        EXPECT_EQ(LoadingScreen::IsSceneCurrentlyLoaded(), row.loadingAt1s4);
        StepSeconds(0.2);
        EXPECT_EQ(LoadingScreen::IsSceneCurrentlyLoaded(), row.loadingAt1s6);
        StepSeconds(4.0);
    }
}

}  // namespace
}  // namespace Pim::Levels::testing
