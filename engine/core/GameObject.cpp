/*
 * Builds the nodes of the scene tree, keeps their ownership and scene pointers in step, and
 * answers questions about their state. Each Create overload ends in Make, which places the object
 * with its owner and then attaches its Transform. Attaching components and applying changes of the
 * active flag go through the engine's Lifecycle, so both need a running Engine. An object sits in
 * exactly one owning list, its parent's children or its scene's roots, and moving it means Detach,
 * insertion into the new list, then SetSceneInTree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Make(std::string name, Scene& scene, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> made(new GameObject(std::move(name)));
    // The reference stays good after the unique_ptr is moved into the owner's list, because only
    // the pointer moves, not the object.
    GameObject& object = *made;
    object.scene = &scene;
    object.parent = parent;
    if (parent != nullptr) {
        // A child made under a parent that is already being destroyed shares that state from the
        // start.
        object.beingDestroyed = parent->beingDestroyed;
        parent->children.push_back(std::move(made));
    } else {
        scene.roots.push_back(std::move(made));
    }
    // The Transform is attached before anyone else gets the object, which makes it the first
    // component; GetTransform relies on that position.
    auto transform = std::make_unique<Transform>();
    transform->hooks = FrameHook::None;
    // Nor does it hear contacts: every object has one, and contact delivery asks them all.
    transform->contactHooks = ContactHook::None;
    engine.lifecycle->Attach(object, std::move(transform));
    return object;
}

GameObject& GameObject::Create(std::string name) {
    return Make(std::move(name), Engine::Current().Scenes().CreationTarget(), nullptr);
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    GameObject& parentObject = parent.GetGameObject();
    return Make(std::move(name), *parentObject.scene, &parentObject);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
    if (!scene.IsLoaded()) {
        Log::Error("cannot create \"" + name + "\" in scene \"" + scene.Name() +
                   "\", which is being unloaded; it goes to the active scene");
        return Create(std::move(name));
    }
    return Make(std::move(name), scene, nullptr);
}

void GameObject::SetLayer(int newLayer) {
    // InLayerMask shifts a 32-bit mask by this number, and a negative shift or one of 32 or more
    // is undefined in C++.
    if (newLayer < 0 || newLayer > 31) {
        Log::Error("layer " + std::to_string(newLayer) + " is outside 0..31; the layer stays " +
                       std::to_string(layer),
                   this);
        return;
    }
    layer = newLayer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* at = this; at != nullptr; at = at->parent) {
        if (!at->activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    // The flag changes before the refresh, so ActiveInHierarchy already gives the new answer to
    // whatever runs during RefreshTree.
    activeSelf = active;
    Engine::Current().lifecycle->RefreshTree(*this);
}

Transform& GameObject::GetTransform() const {
    return static_cast<Transform&>(*components.front());
}

void GameObject::MarkPersistent() {
    // Only roots sit in a scene's own list, so the whole tree moves, even when the call came from
    // a deep child.
    GameObject* root = this;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    Scene& persistent = Engine::Current().Scenes().PersistentScene();
    if (root->scene == &persistent) {
        return;
    }
    if (root->beingDestroyed) {
        Log::Warning("an object being destroyed cannot be made persistent", root);
        return;
    }
    // Detach finds the owning list through the root's current scene, so the scene pointers may
    // change only afterwards.
    std::unique_ptr<GameObject> owned = root->Detach();
    persistent.roots.push_back(std::move(owned));
    root->SetSceneInTree(persistent);
}

bool GameObject::IsPersistent() const {
    return scene != nullptr && scene->IsPersistent();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (component == nullptr) {
        Log::Error("AddComponent was given no component", this);
        return GetTransform();
    }
    // The template overload rejects Transform at compile time, but here the concrete type is known
    // only at run time. The passed component is destroyed on return and the caller gets the
    // existing Transform.
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        Log::Error("an object has exactly one Transform; the new one is dropped", this);
        return GetTransform();
    }
    if (component->gameObject != nullptr) {
        Log::Error("a component cannot be added twice", this);
        return *component->gameObject->components.front();
    }
    // The reference is taken before ownership moves to Attach, since the unique_ptr is empty
    // afterwards.
    Component& added = *component;
    Engine::Current().lifecycle->Attach(*this, std::move(component));
    return added;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> snapshot;
    snapshot.reserve(components.size());
    for (const auto& component : components) {
        snapshot.push_back(component.get());
    }
    return snapshot;
}

std::vector<Ref<GameObject>> GameObject::SnapshotTree(IncludeInactive inactive) const {
    std::vector<Ref<GameObject>> order;
    // An explicit stack instead of recursion: deep hierarchies must not cost C++ stack.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* at = stack.back();
        stack.pop_back();
        // Skipping an object here also leaves out its descendants, since its children are never
        // pushed.
        if (!at->Visible(inactive)) {
            continue;
        }
        order.emplace_back(const_cast<GameObject*>(at));
        // Children are pushed last to first because the stack hands back the newest entry: for
        // children A and B, B goes in first, so A and its whole subtree come out before B.
        for (auto child = at->children.rbegin(); child != at->children.rend(); ++child) {
            stack.push_back(child->get());
        }
    }
    return order;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() const {
    return parent != nullptr ? parent->children : scene->roots;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    // The list must be looked up while parent is still set; with parent cleared, a child would be
    // searched for among the scene's roots.
    auto& owners = OwnerList();
    const auto at = std::find_if(owners.begin(), owners.end(),
                                 [this](const auto& owned) { return owned.get() == this; });
    assert(at != owners.end() && "an object is always owned by its parent or its scene");
    std::unique_ptr<GameObject> owned = std::move(*at);
    // Erasing drops the emptied slot and keeps the remaining siblings in order. The caller now
    // holds the only ownership, and the object's scene pointer still names the old scene.
    owners.erase(at);
    parent = nullptr;
    return owned;
}

void GameObject::SetSceneInTree(Scene& newScene) {
    scene = &newScene;
    // Each object stores its own scene pointer, so the descendants have to be updated along with
    // the root.
    for (const auto& child : children) {
        child->SetSceneInTree(newScene);
    }
}

}  // namespace engine
