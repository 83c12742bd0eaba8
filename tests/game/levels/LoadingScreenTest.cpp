// The loading screen: the routine's story from the menu into a level, its two-second wait, the
// refusals while it is up (two quick requests, an empty name), the elevator's direction, the
// level view sent to the game statistics, and the scene loaders in front of it.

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
#include "game/levels/SceneLoader.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

constexpr const char* DISALLOWED = "Loading scene already active, disallow level loading";
constexpr const char* NOTHING_TO_LOAD = "No scene to load, level loading ignored";
constexpr int LOADING_LAYER = 5;

// Scenes "menu" and "level1" with a camera each, and "loading": a LoadingScreen on layer 5
// with its camera, an inactive listener and an elevator whose controller has "speed".
class LoadingScreenFlow : public LevelsFixture {
protected:
    LoadingScreenFlow() {
        UseScenes({"splash", "menu", "loading", "level1", "level2"});
        GetEngine().Scenes().SetBuildList({"menu", "loading", "level1", "level2"});
        MakeScene("menu", [this](engine::Scene& scene) { CameraObject("MenuCamera", scene); });
        MakeScene("level1", [this](engine::Scene& scene) { CameraObject("Level1Camera", scene); });
        MakeScene("loading", [this](engine::Scene& scene) {
            engine::GameObject& root = engine::GameObject::Create("Loading", scene);
            root.SetLayer(LOADING_LAYER);
            auto& screen = root.AddComponent<LoadingScreen>();
            engine::GameObject& camera = CameraObject("LoadingCamera", scene);
            camera.GetTransform().SetParent(&root.GetTransform());
            camera.GetTransform().SetLocalPosition({3.0F, 1.0F, 0.0F});
            engine::GameObject& listener =
                engine::GameObject::Create("Listener", root.GetTransform());
            listener.SetActive(false);
            engine::GameObject& elevator =
                engine::GameObject::Create("Elevator", root.GetTransform());
            auto& animator = elevator.AddComponent<Utils::ParameterAnimator>();
            animator.SetController(engine::AnimatorController::FromJsonText(
                R"({"parameters": [{"name": "speed", "type": "Float"}]})"));
            engine::GameObject::Create("Cabin", elevator.GetTransform());
            screen.LoadingsScreenCamera =
                engine::Ref<engine::render::Camera>(*camera.GetComponent<engine::render::Camera>());
            screen.Elevator = engine::Ref<engine::Animator>(animator);
            screen.Listener = engine::Ref<engine::GameObject>(listener);
        });
        OpenScene("menu");
        LevelManager::Instance();
        LogSink().Clear();
        story.clear();
    }

public:
    engine::GameObject* Find(const char* name) {
        return engine::FindByName(name, engine::IncludeInactive::Yes);
    }
};

TEST_F(LoadingScreenFlow, RoutineSwitchesCamerasUnloadsLoadsAndRemovesItself) {
    LoadingScreen::LoadLevel("level1", true);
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
    LoadingScreen::LoadLevel("level1", true);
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
        bool goDown;
        float speed;
    };
    const Row rows[] = {{"down", true, 1.0F}, {"up", false, -1.0F}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenScene("menu");
        LoadingScreen::LoadLevel("level1", row.goDown);
        Step(3);
        EXPECT_EQ(LoadingScreen::GoingDown(), row.goDown);
        const auto* animator = Find("Elevator")->GetComponent<Utils::ParameterAnimator>();
        EXPECT_FLOAT_EQ(animator->GetFloat("speed"), row.speed);
        StepSeconds(4.0);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
    }
}

TEST_F(LoadingScreenFlow, OldScenesStayForTheTwoSecondWait) {
    engine::GameObject* menuCamera = Find("MenuCamera");
    LoadingScreen::LoadLevel("level1", true);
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
    LoadingScreen::LoadLevel("level1", true);
    Step(3);
    StepSeconds(1.0);
    LoadingScreen::LoadLevel("level2", false);
    EXPECT_EQ(Warnings(), std::vector<std::string>{DISALLOWED});
    EXPECT_EQ(LoadingScreen::LevelToLoad(), "level1");
    EXPECT_TRUE(LoadingScreen::GoingDown());
    StepSeconds(3.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// The scene manager lists an added scene only a frame after the request, so the guard counts the
// request itself: a second call in the same frame must not add a second loading screen.
TEST_F(LoadingScreenFlow, TwoQuickRequestsBringUpOneLoadingScreen) {
    LoadingScreen::LoadLevel("level1", true);
    EXPECT_TRUE(LoadingScreen::IsSceneCurrentlyLoaded());
    LoadingScreen::LoadLevel("level1", true);
    Step(2);
    LoadingScreen::LoadLevel("level1", true);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{DISALLOWED, DISALLOWED}));
    StepSeconds(4.0);
    EXPECT_EQ(std::count(story.begin(), story.end(), "loaded loading [active menu]"), 1);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// A level without a scene gives an empty name; a loading screen brought up for it would stop
// early and stay up, refusing every later request.
TEST_F(LoadingScreenFlow, EmptyNameLeavesTheLoadingScreenAway) {
    auto& loader = engine::GameObject::Create("Loader").AddComponent<Utils::SceneLoader>();
    LoadingScreen::LoadLevel("", true);
    LoadingScreen::LoadLevel("  ", false);
    loader.LoadLevel(9);
    Step(3);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{NOTHING_TO_LOAD, NOTHING_TO_LOAD, NOTHING_TO_LOAD}));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
    EXPECT_TRUE(story.empty());

    loader.LoadLevel(1);
    StepSeconds(4.0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"level1"});
}

// Views reach the statistics facade; with DebugOutput the manager writes each one to the log,
// which is what is read here (no data client is needed for that).
TEST_F(LoadingScreenFlow, LevelViewReachesTheGameStatistics) {
#if !PIM_DEVELOPMENT
    GTEST_SKIP() << "the manager's debug output is compiled out";
#endif
    engine::GameObject& analytics = engine::GameObject::Create("Analytics");
    analytics.AddComponent<StatisticsManager>().DebugOutput = true;
    LoadingScreen::LoadLevel("level1", true);
    StepSeconds(4.0);
    // Not a scene of a level: the name without digits and '-' is the view.
    LoadingScreen::LoadLevel("Lab-2", true);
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
        auto& loader = engine::GameObject::Create("Loader").AddComponent<Utils::SceneLoader>();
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
