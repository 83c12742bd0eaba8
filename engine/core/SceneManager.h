#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Routine;

enum class LoadMode {
    Single,    // replaces every loaded scene except the persistent one; the new one becomes active
    Additive,  // joins the loaded scenes; the active scene stays
};

// Fills `into` with the objects of the scene called `name` (roots made with
// GameObject::Create(name, into), or with plain GameObject::Create, which targets the scene
// being built while a builder runs). It runs inside an ActivationBatch, so Awake and OnEnable of
// the whole tree follow once it returns. Returns false when it does not know the name.
using SceneBuilder = std::function<bool(Scene& into, std::string_view name)>;

// The loaded scenes (one of them active) and the persistent scene, scene loading and unloading.
//
// Loads and unloads are asynchronous: a request made in frame N takes effect in the scene phase
// at the end of frame N+1 (after the deferred destroys), in request order, and its operation
// reads done from then on. A single-mode load first unloads the other scenes (their objects get
// OnDisable and OnDestroy, then SceneUnloaded is raised for each), then builds the new scene,
// makes it active, runs Awake/OnEnable of its objects, and raises SceneLoaded; Start follows in
// the next frame's start-up phase. A name the builder does not know (or any name, when no
// builder is installed) is logged as an error and completes without a scene, leaving the loaded
// scenes as they are.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scene that new root objects go to. There is always one: an engine starts with an empty
    // scene named "" (build index -1) that the first single-mode load replaces.
    Scene& ActiveScene() const { return *active; }
    // False (and nothing changes) for the persistent scene or a scene that is not loaded.
    bool SetActiveScene(Scene& scene);

    // The loaded scenes in load order, without the persistent one.
    std::size_t SceneCount() const { return scenes.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *scenes.at(index); }
    // The first loaded scene called `name`, or null.
    Scene* FindScene(std::string_view name) const;
    Scene& PersistentScene() const { return *persistent; }
    // The loaded scenes, then the persistent scene: the order every cross-scene search uses.
    std::vector<Scene*> SearchOrder() const;

    // The build list the content sets: scene names by build index.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& BuildList() const { return buildList; }
    // -1 when the name is not in the build list.
    int BuildIndexOf(std::string_view sceneName) const;
    // Null when the index is out of range.
    const std::string* SceneNameAt(int buildIndex) const;

    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder = std::move(builder); }

    AsyncOperation LoadSceneAsync(std::string sceneName, LoadMode mode = LoadMode::Single);
    // True from a load request for `sceneName` until the scene phase that carries it out.
    bool IsLoadPending(std::string_view sceneName) const;
    // An index outside the build list is logged as an error and returns a done operation.
    AsyncOperation LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // Unloading the only loaded scene, the persistent scene or a name that is not loaded is
    // logged as an error and returns a done operation. When the active scene goes, the first
    // remaining loaded scene becomes active.
    AsyncOperation UnloadSceneAsync(std::string_view sceneName);
    AsyncOperation UnloadSceneAsync(Scene& scene);

    // Releases assets that nothing references. Assets are owned by their users here, so there is
    // nothing to do: the returned routine ends as soon as it is awaited.
    Routine UnloadUnusedAssets();

    // Raised after a scene's objects are awake, with the mode it was loaded in.
    Event<Scene&, LoadMode>& SceneLoaded() { return sceneLoaded; }
    // Raised after a scene's objects were destroyed, just before the scene itself goes.
    Event<const Scene&>& SceneUnloaded() { return sceneUnloaded; }

private:
    friend class Engine;
    friend class GameObject;

    struct Request {
        enum class Kind { Load, Unload } Type;
        std::string SceneName;
        Scene* Target;  // for unloads
        LoadMode Mode;
        std::uint64_t RequestFrame;
        std::shared_ptr<AsyncOperation::State> Operation;
    };

    // The engine's scene phase: runs the requests of earlier frames.
    void ProcessRequests(std::uint64_t frame);
    void Load(const Request& request);
    void Unload(Scene& scene);
    void DestroyRoots(Scene& scene);
    // Destroys every scene (with callbacks); used when the engine shuts down.
    void UnloadAll();
    // Where GameObject::Create(name) puts a new root.
    Scene& CreationTarget() const { return building != nullptr ? *building : *active; }
    static AsyncOperation Done();

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<std::string> buildList;
    SceneBuilder sceneBuilder;
    std::vector<Request> requests;
    Event<Scene&, LoadMode> sceneLoaded;
    Event<const Scene&> sceneUnloaded;
};

}  // namespace engine
