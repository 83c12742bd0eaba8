#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
class Lifecycle;
}

// A loaded scene: a name, a build index and the root objects it owns, in order. Scenes are made
// and destroyed only by the SceneManager; a Scene reference stays valid while the scene is
// loaded (Find it again after an unload).
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    // Index of the name in the build list, -1 when it is not there (or for the persistent scene).
    int BuildIndex() const { return buildIndex; }
    // True for the process-wide scene of objects that survive single-mode loads.
    bool IsPersistent() const { return persistent; }
    // False once an unload of this scene has started to tear it down.
    bool IsLoaded() const { return loaded; }

    std::size_t RootCount() const { return roots.size(); }
    GameObject& GetRoot(std::size_t index) const { return *roots.at(index); }
    // A snapshot of the root objects in order.
    std::vector<GameObject*> RootObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class detail::Lifecycle;

    Scene(std::string name, int buildIndex, bool persistent);

    std::string name;
    int buildIndex;
    bool persistent;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
