#pragma once

// GameSingleton: the one way a game component is a singleton that outlives scene loads (the
// profile store, the level registry, the analytics client, the statistics facade and the holder
// they may live under).
//
// The engine keeps the first live instance of each type (engine::KeepFirstInstance); on top of
// that the kept instance is moved home, so a single-mode load does not take it along:
//   - SingletonHome::OwnObject: the root of its own object goes to the persistent scene;
//   - SingletonHome::UnderHolder: its object goes under the persistent Singletons holder
//     (Singletons.h), with zero local position, identity rotation and unit scale.
// A later instance is destroyed, its whole object or only the component, as the type asks.
//
// A type calls Keep from the one hook in which it claims the place (Awake, OnEnable or Start) and
// returns at once when that gives false. Find and FindOrMake are what its static accessors use.
// Main thread only; every call but Find needs a running Engine.

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace Pim::Utils {

// Where the kept instance of a game singleton lives.
enum class SingletonHome {
    // Its own object is (under) a root of the persistent scene.
    OwnObject,
    // Its object hangs under the Singletons holder.
    UnderHolder,
};

namespace detail {
// Moves `self`'s object home. Its object stays where it is when it is the holder itself.
void MoveHome(engine::Component& self, SingletonHome home);
}  // namespace detail

template <class T>
class GameSingleton {
public:
    // The kept instance, or null: none yet, the kept one destroyed or being destroyed, or no
    // running engine.
    static T* Find() {
        if (engine::Engine::CurrentOrNull() == nullptr) {
            return nullptr;
        }
        return engine::FirstInstance<T>();
    }

    // The kept instance. Without one, a new root object called `objectName` in the scene that
    // new objects go to, carrying a new T that is the kept instance at once, even when its own
    // hook runs later (inside an activation batch), so a second call makes no second one. With
    // SingletonHome::OwnObject the new object is persistent before T is added; with
    // UnderHolder it moves under the holder when T's own Keep runs.
    static T& FindOrMake(std::string_view objectName, SingletonHome home) {
        if (T* live = Find()) {
            return *live;
        }
        engine::GameObject& object = engine::GameObject::Create(std::string(objectName));
        if (home == SingletonHome::OwnObject) {
            object.MarkPersistent();
        }
        T& made = object.template AddComponent<T>();
        if (T* live = Find()) {
            return *live;
        }
        engine::KeepFirstInstance(made);
        return made;
    }

    // True when `self` is, or becomes, the kept instance; it is then moved `home`. Otherwise a
    // later instance: destroyed (deferred) as `duplicates` says, and false.
    static bool Keep(T& self, engine::DuplicatePolicy duplicates, SingletonHome home) {
        if (!engine::KeepFirstInstance(self, duplicates)) {
            return false;
        }
        detail::MoveHome(self, home);
        return true;
    }
};

}  // namespace Pim::Utils
