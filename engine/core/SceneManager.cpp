/*
 * Queues scene loads and unloads and carries them out later in ProcessRequests, which passes each
 * due request to Load or Unload and then marks its operation done. Load runs the builder on a
 * fresh scene before touching the others, so a failed build leaves the loaded scenes in place; in
 * single mode the old ones then go through Unload. `scenes` owns the loaded scenes and `active`
 * points at one of them, which is why the last one is refused an unload.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/routine/Routine.h"

namespace engine {

SceneManager::SceneManager() : persistent(new Scene("Persistent", -1, true)) {
    // An empty scene from the start keeps `active` non-null, which ActiveScene() dereferences
    // unchecked.
    scenes.push_back(std::unique_ptr<Scene>(new Scene("", -1, false)));
    active = scenes.front().get();
}

SceneManager::~SceneManager() = default;

bool SceneManager::SetActiveScene(Scene& scene) {
    if (scene.IsPersistent() || !scene.IsLoaded()) {
        return false;
    }
    for (const auto& loaded : scenes) {
        if (loaded.get() == &scene) {
            active = &scene;
            return true;
        }
    }
    return false;
}

Scene* SceneManager::FindScene(std::string_view sceneName) const {
    for (const auto& scene : scenes) {
        if (scene->Name() == sceneName) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::SearchOrder() const {
    std::vector<Scene*> order;
    order.reserve(scenes.size() + 1);
    for (const auto& scene : scenes) {
        order.push_back(scene.get());
    }
    order.push_back(persistent.get());
    return order;
}

void SceneManager::SetBuildList(std::vector<std::string> sceneNames) {
    buildList = std::move(sceneNames);
    for (const auto& scene : scenes) {
        scene->buildIndex = BuildIndexOf(scene->Name());
    }
}

int SceneManager::BuildIndexOf(std::string_view sceneName) const {
    // The first match wins: with {"Menu", "Game", "Menu"}, "Menu" gives 0 and "Game" gives 1.
    const auto at = std::find(buildList.begin(), buildList.end(), sceneName);
    return at != buildList.end() ? static_cast<int>(at - buildList.begin()) : -1;
}

const std::string* SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList.size()) {
        return nullptr;
    }
    return &buildList[static_cast<std::size_t>(buildIndex)];
}

AsyncOperation SceneManager::Done() {
    return AsyncOperation();
}

AsyncOperation SceneManager::LoadSceneAsync(std::string sceneName, LoadMode mode) {
    auto operation = std::make_shared<AsyncOperation::State>();
    requests.push_back({Request::Kind::Load, std::move(sceneName), nullptr, mode,
                        Engine::Current().Time().FrameCount(), operation});
    return AsyncOperation(operation);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
    const std::string* sceneName = SceneNameAt(buildIndex);
    if (sceneName == nullptr) {
        Log::Error("no scene has build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(buildList.size()) + ")");
        return Done();
    }
    return LoadSceneAsync(*sceneName, mode);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view sceneName) {
    Scene* scene = FindScene(sceneName);
    if (scene == nullptr) {
        Log::Error("cannot unload scene \"" + std::string(sceneName) + "\": it is not loaded");
        return Done();
    }
    return UnloadSceneAsync(*scene);
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene& scene) {
    if (scene.IsPersistent()) {
        Log::Error("the persistent scene cannot be unloaded");
        return Done();
    }
    if (scenes.size() <= 1) {
        Log::Error("cannot unload scene \"" + scene.Name() + "\": it is the only loaded scene");
        return Done();
    }
    auto operation = std::make_shared<AsyncOperation::State>();
    requests.push_back({Request::Kind::Unload, scene.Name(), &scene, LoadMode::Additive,
                        Engine::Current().Time().FrameCount(), operation});
    return AsyncOperation(operation);
}

// Turns false as soon as the phase collects its due requests, even for a load still waiting behind
// others in that batch.
bool SceneManager::IsLoadPending(std::string_view sceneName) const {
    return std::any_of(requests.begin(), requests.end(), [sceneName](const Request& request) {
        return request.Type == Request::Kind::Load && request.SceneName == sceneName;
    });
}

Routine SceneManager::UnloadUnusedAssets() {
    return Routine{};
}

void SceneManager::ProcessRequests(std::uint64_t frame) {
    // Requests made during this phase (say, by a SceneLoaded listener) wait for the next frame.
    std::vector<Request> due;
    // Due requests leave the queue before the first of them runs, because callbacks may queue more
    // and would disturb a loop over `requests`. A request stamped 7 stays when `frame` is 7 and
    // runs when it is 8.
    std::erase_if(requests, [&](Request& request) {
        if (request.RequestFrame < frame) {
            due.push_back(std::move(request));
            return true;
        }
        return false;
    });
    for (const Request& request : due) {
        if (request.Type == Request::Kind::Load) {
            Load(request);
        } else {
            // Compares addresses without reading through Target, which an earlier request may have
            // freed. The count is checked again for the same reason: with A and B loaded and both
            // queued for unloading, A goes and B is refused.
            const bool stillLoaded = std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) {
                return s.get() == request.Target;
            });
            if (!stillLoaded) {
                // Already gone with an earlier request: nothing left to do.
            } else if (scenes.size() <= 1) {
                Log::Error("cannot unload scene \"" + request.SceneName +
                           "\": it is the only loaded scene");
            } else {
                Unload(*request.Target);
            }
        }
        request.Operation->Done = true;
    }
}

void SceneManager::Load(const Request& request) {
    if (!sceneBuilder) {
        Log::Error("cannot load scene \"" + request.SceneName +
                   "\": no scene builder is installed");
        return;
    }
    // Declared outside the block so that the scene outlives the batch: on a failed build the batch
    // closes first, then the scene is freed.
    auto made = std::unique_ptr<Scene>(
        new Scene(request.SceneName, BuildIndexOf(request.SceneName), false));
    Scene& scene = *made;
    {
        // Awake and OnEnable of the new tree run when this batch closes, after the old scenes
        // are gone and the new one is active.
        const ActivationBatch batch;
        // CreationTarget() prefers `building`, so new roots land in this scene while the builder
        // runs; putting back the earlier value lets builds nest.
        Scene* const outer = building;
        building = &scene;
        const bool built = sceneBuilder(scene, request.SceneName);
        building = outer;
        if (!built) {
            Log::Error("cannot load scene \"" + request.SceneName + "\": no such scene");
            scene.loaded = false;
            DestroyRoots(scene);
            return;
        }
        scenes.push_back(std::move(made));
        if (request.Mode == LoadMode::Single) {
            // Set before the unloads, so that Unload need not pick a substitute and roots made by
            // destroy callbacks go to the new scene.
            active = &scene;
            // Copied out because Unload erases from `scenes`, which would break a loop over it.
            std::vector<Scene*> old;
            for (const auto& loaded : scenes) {
                if (loaded.get() != &scene) {
                    old.push_back(loaded.get());
                }
            }
            for (Scene* leaving : old) {
                Unload(*leaving);
            }
        }
    }
    // Reached after the batch has closed; a failed load returns earlier, so its operation ends up
    // done with no Result set here.
    request.Operation->Result = &scene;
    sceneLoaded.Invoke(scene, request.Mode);
}

void SceneManager::Unload(Scene& scene) {
    // Cleared first so that SetActiveScene refuses this scene while its callbacks run.
    scene.loaded = false;
    if (active == &scene) {
        // New roots made by the destroy callbacks below must not land in the dying scene.
        for (const auto& loaded : scenes) {
            if (loaded.get() != &scene) {
                active = loaded.get();
                break;
            }
        }
    }
    DestroyRoots(scene);
    sceneUnloaded.Invoke(scene);
    // Frees the scene, so the listeners must run before this and `scene` must not be used after
    // it.
    std::erase_if(scenes, [&](const auto& loaded) { return loaded.get() == &scene; });
}

// Destroys the objects but keeps the Scene entries and raises no SceneUnloaded, so `active` stays
// valid while callbacks run; the persistent scene's objects go last.
void SceneManager::UnloadAll() {
    for (Scene* scene : SearchOrder()) {
        scene->loaded = false;
        DestroyRoots(*scene);
    }
}

void SceneManager::DestroyRoots(Scene& scene) {
    detail::Lifecycle& lifecycle = *Engine::Current().lifecycle;
    // Destroy callbacks may add roots; a few passes catch those. What is left after that (a root
    // already being destroyed by an outer call) is freed without callbacks.
    constexpr int PASSES = 8;
    for (int pass = 0; pass < PASSES && !scene.roots.empty(); ++pass) {
        // References rather than raw pointers: destroying one root may also destroy another in the
        // list, which then tests false and is skipped.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* root : scene.RootObjects()) {
            roots.emplace_back(root);
        }
        for (const Ref<GameObject>& root : roots) {
            if (root && !root->IsBeingDestroyed()) {
                lifecycle.DestroyNow(*root);
            }
        }
    }
    scene.roots.clear();
}

}  // namespace engine
