#pragma once

// LoadingScreen: every change of level goes through it. LoadLevel takes one SceneChange from its
// caller and adds the loading-screen scene on top of the scenes already loaded; the LoadingScreen
// of that scene is handed the change as the scene loads. When it starts, the elevator runs (down
// or up), every other scene is unloaded, the requested scene is loaded, made active, and the
// loading screen removes itself. While the loading screen is present (from the moment its load
// is asked for until it hands over), further requests are refused with a warning.
//
// The start routine, in order:
//   1. every object under the component takes the component's own layer;
//   2. the elevator's float parameter SpeedParameterName is set to 1 going down, else -1;
//   3. the Listener object is activated;
//   4. with no change handed to it (its scene was opened some other way), the loading screen
//      stays up and the routine ends here;
//   5. the loading-screen scene becomes the active scene;
//   6. every camera object in the loaded scenes except LoadingsScreenCamera's is deactivated
//      (and except a camera on this component's object or above it, which would stop the
//      routine);
//   7. 2 seconds of game time pass;
//   8. every other loaded scene is unloaded, one after another, each awaited;
//   9. unreferenced assets are released (awaited);
//  10. the requested scene is loaded additively (awaited). When it cannot be loaded (no scene
//      comes of it, or one without objects, which is unloaded again), the error "Could not load
//      scene "<name>", going back to "<next>"" is logged and the next scene is tried: the
//      MenuSceneName scene, then the scene that was active when the change started. When none
//      loads, the loading screen stays, the only scene left, but deactivates its own object, so
//      the next request is taken (its loading screen unloads this one with the other scenes);
//  11. the Listener is activated again, this component's object is deactivated, the new scene
//      becomes active, and the loading-screen scene starts to unload (not awaited).
// Every frame, after the other per-frame work, LoadingsScreenCamera's local position is set back
// to zero, so the camera cannot drift while scenes change around it.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Camera.h"
#include "game/levels/SceneChange.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class LoadingScreen : public engine::Component {
public:
    // Float parameter of the elevator animation that sets its direction (1 down, -1 up).
    std::string SpeedParameterName = "speed";
    // The only camera left on while loading.
    engine::Ref<engine::render::Camera> LoadingsScreenCamera;
    // The elevator animation.
    engine::Ref<engine::Animator> Elevator;
    // The object of the loading screen's audio listener.
    engine::Ref<engine::GameObject> Listener;
    // The scene shown instead of a requested scene that cannot be loaded.
    std::string MenuSceneName = "menu";

    // Starts the change of level `change` (made by the caller with SceneChange::ToScene or
    // ToLevel, which say the scene, its level number and the elevator's way). Refused, before
    // anything changes:
    //   - while the loading screen is present, with the warning "Loading scene already active,
    //     disallow level loading";
    //   - for an empty name (a level without a scene), with the warning "No scene to load, level
    //     loading ignored";
    //   - for a name that is no scene of the game (not in the scene list, or, with the content
    //     service running, without a scene file), with the error "No scene called "<name>",
    //     level loading ignored";
    //   - for the loading screen's own name, which would bring up one loading screen after
    //     another, with the error ""<name>" is the loading screen, level loading ignored".
    // Otherwise the level view is tracked with the game statistics (change.Level when it is a
    // level, else the scene name without its digits and '-') and the loading-screen scene is
    // added to the loaded scenes. A listed scene that still cannot be loaded is replaced
    // by the menu (step 10 above). A loading-screen scene that is up without a LoadingScreen
    // (a broken file) holds nothing off: it is reported and unloaded here.
    static void LoadLevel(SceneChange change);
    // True while the loading screen's load is asked for but not done yet, or a loaded scene with
    // the loading screen's name holds an active and enabled LoadingScreen (one that has not
    // handed over or stepped aside).
    static bool IsSceneCurrentlyLoaded();

    // The change this loading screen carries out: the one whose load brought up its scene
    // (empty Scene when its scene was opened some other way).
    const SceneChange& Change() const { return change; }

    static void Reflect(engine::TypeBuilder<LoadingScreen>& type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    static void HandOver(engine::AsyncOperation load, SceneChange change);
    engine::Routine Run();

    SceneChange change;
};

}  // namespace Pim
