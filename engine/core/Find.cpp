/*
 * Searches the object trees of the running engine's scenes by name, tag or layer. Each public
 * search hands WalkAll a lambda that writes into a local of the search; WalkAll takes the scenes
 * from SearchScenes and starts Walk at each root. A lambda that returns true ends the whole
 * search, while the collecting ones return false to see every object. The results are plain
 * pointers that own nothing.
 */
#include "engine/core/Find.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Pre-order walk of every searched object; `visit` returns true to stop.
template <class Visit>
bool Walk(const GameObject& object, IncludeInactive inactive, Visit& visit) {
    // An inactive object makes all its descendants inactive in the hierarchy, so the whole subtree
    // is skipped. Returning false only prunes this branch; siblings and later roots are still
    // visited.
    if (inactive == IncludeInactive::No && !object.ActiveInHierarchy()) {
        return false;
    }
    if (visit(const_cast<GameObject&>(object))) {
        return true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (Walk(object.GetChild(i), inactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class Visit>
void WalkAll(IncludeInactive inactive, Visit visit) {
    for (Scene* scene : SearchScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (Walk(scene->GetRoot(i), inactive, visit)) {
                return;
            }
        }
    }
}
}  // namespace

std::vector<Scene*> SearchScenes() {
    return Engine::Current().Scenes().SearchOrder();
}

GameObject* FindByName(std::string_view name, IncludeInactive inactive) {
    GameObject* found = nullptr;
    WalkAll(inactive, [&](GameObject& object) {
        if (object.Name() == name) {
            found = &object;
            return true;
        }
        return false;
    });
    return found;
}

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    // Objects start with an empty tag, so without this check an empty search would match the
    // untagged ones.
    if (tag.empty()) {
        return nullptr;
    }
    WalkAll(IncludeInactive::No, [&](GameObject& object) {
        if (object.Tag() == tag) {
            found = &object;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    if (tag.empty()) {
        return found;
    }
    WalkAll(IncludeInactive::No, [&](GameObject& object) {
        if (object.Tag() == tag) {
            found.push_back(&object);
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> FindObjectsInLayerMask(std::uint32_t layerMask) {
    std::vector<GameObject*> found;
    WalkAll(IncludeInactive::No, [&](GameObject& object) {
        // A mask of 5 (bits 0 and 2) finds layers 0 and 2 but not 1, and a mask of 0 finds
        // nothing.
        if (object.InLayerMask(layerMask)) {
            found.push_back(&object);
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> FindAllObjects(IncludeInactive inactive) {
    std::vector<GameObject*> found;
    WalkAll(inactive, [&](GameObject& object) {
        found.push_back(&object);
        return false;
    });
    return found;
}

}  // namespace engine
