#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/detail/ComponentTypes.h"

namespace engine {

class Scene;
class Transform;

// A node of a scene: a name, a tag, a layer, an own active flag, exactly one Transform (always
// the first component) and an ordered list of components it owns. Its children are owned by it
// and destroyed with it; a root object is owned by its scene.
//
// Searches below are deterministic: depth-first pre-order, self first, children in sibling order,
// components in list order. The active-only forms skip objects that are not active in the
// hierarchy (together with their subtrees); enabled flags of components do not matter.
class GameObject final : public Object {
public:
    // A new empty object with an identity pose: a root of the active scene (while a scene builder
    // runs, of the scene being built), a child of `parent` at the end of its children, or a root
    // of `scene`. Active, on layer 0, with an empty tag. Needs a running Engine.
    static GameObject& Create(std::string name);
    static GameObject& Create(std::string name, Transform& parent);
    static GameObject& Create(std::string name, Scene& scene);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    std::string_view ObjectName() const override { return name; }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(std::string_view other) const { return tag == other; }

    // 0..31. A value outside that range is logged as an error and ignored.
    int Layer() const { return layer; }
    void SetLayer(int newLayer);
    // Whether the object's layer is one of the bits of `layerMask` (bit n is layer n).
    bool InLayerMask(std::uint32_t layerMask) const {
        return (layerMask >> static_cast<unsigned>(layer) & 1U) != 0U;
    }

    // The object's own flag, and whether it and every ancestor are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    // Changes the own flag; components whose active-and-enabled state changes get OnEnable (after
    // Awake, the first time) or OnDisable at once, in depth-first pre-order. Callbacks may change
    // the tree: each later component is re-checked right before it is called.
    void SetActive(bool active);

    Transform& GetTransform() const;
    Scene& GetScene() const { return *scene; }

    // Moves the root of this object's tree into the process-wide persistent scene, so it survives
    // single-mode scene loads.
    void MarkPersistent();
    bool IsPersistent() const;

    // Adds a new T built from `args`. On an object active in the hierarchy its Awake and, when
    // enabled, OnEnable run before this returns (inside an ActivationBatch: when the batch closes).
    // A Transform cannot be added; every object already has its one.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
        return static_cast<T&>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    // Adds a component created elsewhere (e.g. by the type registry through MakeComponent).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T& GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) {
            return *existing;
        }
        return AddComponent<T>();
    }

    // The first (or every) component of type T on this object, whatever its state.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (T* match = detail::ComponentAs<T>(component.get(), component->typeNumber)) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }

    // Calls `visit` with each component of type T on this object, in list order, without the
    // vector GetComponents fills. `visit` must not add or destroy components of this object.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const auto& component : components) {
            if (T* match = detail::ComponentAs<T>(component.get(), component->typeNumber)) {
                visit(*match);
            }
        }
    }

    // On this object and its descendants, depth-first pre-order.
    template <class T>
    T* GetComponentInChildren(IncludeInactive inactive = IncludeInactive::No) const {
        return Visible(inactive) ? FirstInVisibleTree<T>(inactive) : nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(IncludeInactive inactive = IncludeInactive::No) const {
        std::vector<T*> found;
        CollectInChildren(found, inactive);
        return found;
    }

    // On this object, then its parent, up to the root. The active-only form skips each object
    // that is not active in the hierarchy.
    template <class T>
    T* GetComponentInParent(IncludeInactive inactive = IncludeInactive::No) const {
        for (const GameObject* at = this; at != nullptr; at = at->parent) {
            if (at->Visible(inactive)) {
                if (T* found = at->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(IncludeInactive inactive = IncludeInactive::No) const {
        std::vector<T*> found;
        for (const GameObject* at = this; at != nullptr; at = at->parent) {
            if (at->Visible(inactive)) {
                at->CollectOwn(found);
            }
        }
        return found;
    }

    // The component list in order (the Transform first). Walk it by index and re-read the count
    // when callbacks may add or destroy components; Components() is a snapshot.
    std::size_t ComponentCount() const { return components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components.at(index); }
    std::vector<Component*> Components() const;
    // The contact hooks that any component ever added to the object overrides (it does not
    // shrink when one goes or is disabled): when it lacks a hook, no component here hears it.
    ContactHook ComponentContactHooks() const { return componentContactHooks; }

    // The hierarchy seen from the object (Transform offers the same with transforms).
    GameObject* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    GameObject& GetChild(std::size_t index) const { return *children.at(index); }

    // Calls `visit` for this object and each descendant, depth-first pre-order, on a snapshot
    // taken first, so `visit` may change the tree (an object destroyed meanwhile is skipped).
    template <class Visit>
    void ForEachInTree(Visit&& visit, IncludeInactive inactive = IncludeInactive::Yes) {
        for (const Ref<GameObject>& object : SnapshotTree(inactive)) {
            if (GameObject* live = object.Get()) {
                visit(*live);
            }
        }
    }
    std::vector<Ref<GameObject>> SnapshotTree(IncludeInactive inactive) const;

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class detail::Lifecycle;

    ContactHook componentContactHooks = ContactHook::None;

    explicit GameObject(std::string name);
    static GameObject& Make(std::string name, Scene& scene, GameObject* parent);
    // Takes this object out of its owner (its parent's children or its scene's roots).
    std::unique_ptr<GameObject> Detach();
    void SetSceneInTree(Scene& newScene);
    // The vector that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;

    bool Visible(IncludeInactive inactive) const {
        return inactive == IncludeInactive::Yes || ActiveInHierarchy();
    }
    template <class T>
    void CollectOwn(std::vector<T*>& found) const {
        for (const auto& component : components) {
            if (T* match = detail::ComponentAs<T>(component.get(), component->typeNumber)) {
                found.push_back(match);
            }
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, IncludeInactive inactive) const {
        if (Visible(inactive)) {
            CollectInVisibleTree(found, inactive);
        }
    }
    // Below an object known to be visible a child is visible by its own flag alone, so the
    // searches need not walk up every object's parents again.
    static bool ChildVisible(const GameObject& child, IncludeInactive inactive) {
        return inactive == IncludeInactive::Yes || child.activeSelf;
    }
    template <class T>
    T* FirstInVisibleTree(IncludeInactive inactive) const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children) {
            if (ChildVisible(*child, inactive)) {
                if (T* found = child->FirstInVisibleTree<T>(inactive)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    void CollectInVisibleTree(std::vector<T*>& found, IncludeInactive inactive) const {
        CollectOwn(found);
        for (const auto& child : children) {
            if (ChildVisible(*child, inactive)) {
                child->CollectInVisibleTree(found, inactive);
            }
        }
    }

    std::string name;
    std::string tag;
    int layer = 0;
    bool activeSelf = true;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

template <class T>
T& Component::GetOrAddComponent() {
    return gameObject->GetOrAddComponent<T>();
}

}  // namespace engine
