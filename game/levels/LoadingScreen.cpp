#include "game/levels/LoadingScreen.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/StatisticsManager.h"
#include "game/framework/StringExtensions.h"
#include "game/levels/LevelManager.h"

namespace Pim {

namespace {

bool IsLoaded(const engine::Scene* scene) {
    if (scene == nullptr) {
        return false;
    }
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        if (&scenes.GetSceneAt(i) == scene) {
            return scene->IsLoaded();
        }
    }
    return false;
}

// A scene of the game: named in the scene list and, while the content service runs, indexed as a
// scene file. Whether that file still reads and makes sense only the load itself finds out.
bool IsSceneOfTheGame(const std::string& name) {
    const std::vector<std::string> listed = LevelManager::Instance().GetScenes();
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
        return false;
    }
    return !engine::Content::HasCurrent() || engine::Content::Current().Catalogue().FindFile(
                                                 engine::AssetKind::Scene, name) != nullptr;
}

// The scenes to try, in order, for a change of level: the requested one, the menu, then the one
// the change started from; each once, none empty and never the loading screen itself.
std::vector<std::string> ScenesToTry(std::initializer_list<std::string> names,
                                     const std::string& loadingScreen) {
    std::vector<std::string> scenes;
    for (const std::string& name : names) {
        if (!name.empty() && name != loadingScreen &&
            std::find(scenes.begin(), scenes.end(), name) == scenes.end()) {
            scenes.push_back(name);
        }
    }
    return scenes;
}

// The loaded scenes called `name` (none for an empty name).
std::vector<engine::Scene*> LoadingScreenScenes(const std::string& name) {
    std::vector<engine::Scene*> found;
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount() && !name.empty(); ++i) {
        engine::Scene& scene = scenes.GetSceneAt(i);
        if (scene.Name() == name && scene.IsLoaded()) {
            found.push_back(&scene);
        }
    }
    return found;
}

// The first LoadingScreen of the scene, active or not, or null.
LoadingScreen* ScreenIn(const engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* screen = scene.GetRoot(i).GetComponentInChildren<LoadingScreen>(
                engine::IncludeInactive::Yes)) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace

void LoadingScreen::LoadLevel(SceneChange change) {
    if (IsSceneCurrentlyLoaded()) {
        engine::Log::Warning("Loading scene already active, disallow level loading");
        return;
    }
    if (Utils::StringExtensions::RoughlyEquals(change.Scene, "")) {
        engine::Log::Warning("No scene to load, level loading ignored");
        return;
    }
    // Refused before anything is unloaded: the child stays where the request came from.
    if (!IsSceneOfTheGame(change.Scene)) {
        engine::Log::Error("No scene called \"" + change.Scene + "\", level loading ignored");
        return;
    }
    const std::string loadingScreen = LevelManager::LoadingScreen();
    if (change.Scene == loadingScreen) {
        engine::Log::Error("\"" + change.Scene + "\" is the loading screen, level loading ignored");
        return;
    }
    if (change.Level != SceneChange::NO_LEVEL) {
        StatisticsManager::TrackLevel(change.Level);
    } else {
        static const std::regex digitsAndDashes("[\\d-]");
        StatisticsManager::TrackLevel(
            std::string_view(std::regex_replace(change.Scene, digitsAndDashes, "")));
    }
    // A loading-screen scene that came up without its LoadingScreen (a broken file) runs no
    // change of level; it goes, so the new loading screen is the only one.
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    for (engine::Scene* stale : LoadingScreenScenes(loadingScreen)) {
        if (ScreenIn(*stale) == nullptr) {
            engine::Log::Error("Scene \"" + stale->Name() +
                               "\" is up without a LoadingScreen, taking it away");
            if (scenes.SceneCount() > 1) {
                scenes.UnloadSceneAsync(*stale);
            }
        }
    }
    HandOver(scenes.LoadSceneAsync(loadingScreen, engine::LoadMode::Additive), std::move(change));
}

// The change travels with its load: a listener of the scene manager gives it to the LoadingScreen
// of the scene that load makes, after its objects woke and before they start, and then goes. A
// load that made no scene (a file gone) finds its listener gone at the next scene load.
void LoadingScreen::HandOver(engine::AsyncOperation load, SceneChange change) {
    engine::Event<engine::Scene&, engine::LoadMode>& loaded =
        engine::Engine::Current().Scenes().SceneLoaded();
    auto token = std::make_shared<engine::EventToken>(0);
    *token = loaded.Add(
        [load, change = std::move(change), token, &loaded](engine::Scene& scene, engine::LoadMode) {
            if (load.LoadedScene() == &scene) {
                if (LoadingScreen* screen = ScreenIn(scene)) {
                    screen->change = change;
                }
            } else if (!load.IsDone()) {
                return;
            }
            loaded.Remove(*token);
        });
}

bool LoadingScreen::IsSceneCurrentlyLoaded() {
    const std::string loadingScreen = LevelManager::LoadingScreen();
    if (!loadingScreen.empty() && engine::Engine::Current().Scenes().IsLoadPending(loadingScreen)) {
        return true;
    }
    for (engine::Scene* scene : LoadingScreenScenes(loadingScreen)) {
        const LoadingScreen* screen = ScreenIn(*scene);
        if (screen != nullptr && screen->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

void LoadingScreen::Start() {
    StartRoutine(Run());
}

void LoadingScreen::LateUpdate() {
    if (engine::render::Camera* camera = LoadingsScreenCamera.Get()) {
        camera->GetTransform().SetLocalPosition(glm::vec3(0.0F));
    }
}

engine::Routine LoadingScreen::Run() {
    const int layer = GetGameObject().Layer();
    GetGameObject().ForEachInTree([layer](engine::GameObject& object) { object.SetLayer(layer); });
    if (engine::Animator* elevator = Elevator.Get()) {
        elevator->SetFloat(SpeedParameterName,
                           change.Direction == ElevatorDirection::Down ? 1.0F : -1.0F);
    }
    if (engine::GameObject* listener = Listener.Get()) {
        listener->SetActive(true);
    }
    if (change.Scene.empty()) {
        co_return;
    }

    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    engine::Scene& loadingScene = GetGameObject().GetScene();
    const std::vector<std::string> candidates = ScenesToTry(
        {change.Scene, MenuSceneName, scenes.ActiveScene().Name()}, loadingScene.Name());
    scenes.SetActiveScene(loadingScene);
    for (engine::render::Camera* camera : engine::FindObjectsOfType<engine::render::Camera>()) {
        // A camera on this object or above it stays on: turning it off would stop this routine.
        if (camera != LoadingsScreenCamera.Get() &&
            !GetTransform().IsChildOf(camera->GetTransform())) {
            camera->GetGameObject().SetActive(false);
        }
    }
    co_await engine::WaitSeconds{2.0};

    // Every other scene goes; each is looked up again before its unload, since an earlier one
    // may have taken it along.
    std::vector<engine::Scene*> others;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        engine::Scene& scene = scenes.GetSceneAt(i);
        if (&scene != &loadingScene) {
            others.push_back(&scene);
        }
    }
    for (engine::Scene* scene : others) {
        if (IsLoaded(scene)) {
            co_await scenes.UnloadSceneAsync(*scene).Wait();
        }
    }
    co_await scenes.UnloadUnusedAssets();

    // The old scenes are gone, so a scene that cannot be loaded (its file gone, or giving no
    // objects at all) would leave the loading screen as the only scene, unable to unload itself.
    // The next candidate takes its place.
    engine::Scene* level = nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const engine::AsyncOperation load =
            scenes.LoadSceneAsync(candidates[i], engine::LoadMode::Additive);
        co_await load.Wait();
        if (engine::Scene* loaded = load.LoadedScene(); IsLoaded(loaded)) {
            if (loaded->RootCount() > 0) {
                level = loaded;
                break;
            }
            co_await scenes.UnloadSceneAsync(*loaded).Wait();
        }
        if (i + 1 < candidates.size()) {
            engine::Log::Error("Could not load scene \"" + candidates[i] + "\", going back to \"" +
                               candidates[i + 1] + "\"");
        } else {
            engine::Log::Error("Could not load scene \"" + candidates[i] +
                               "\", and no other scene to go back to");
        }
    }
    if (level == nullptr) {
        // The loading screen is the only scene left and cannot unload itself. It steps aside, so
        // the next request brings up a loading screen that takes this one along.
        GetGameObject().SetActive(false);
        co_return;
    }

    if (engine::GameObject* listener = Listener.Get()) {
        listener->SetActive(true);
    }
    // Deactivating the own object stops this routine at its next wait, so the rest of this
    // segment still runs.
    GetGameObject().SetActive(false);
    scenes.SetActiveScene(*level);
    scenes.UnloadSceneAsync(loadingScene);
}

void LoadingScreen::Reflect(engine::TypeBuilder<LoadingScreen>& type) {
    type.Name("Pim.LoadingScreen")
        .Field("SpeedParameterName", &LoadingScreen::SpeedParameterName)
        .Field("LoadingsScreenCamera", &LoadingScreen::LoadingsScreenCamera)
        .Field("Elevator", &LoadingScreen::Elevator)
        .Field("Listener", &LoadingScreen::Listener)
        .Field("MenuSceneName", &LoadingScreen::MenuSceneName);
}

}  // namespace Pim
