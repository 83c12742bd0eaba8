#pragma once

// LoadingScreen: every change of level goes through it. LoadLevel adds the loading-screen scene
// on top of the scenes already loaded; when its LoadingScreen starts, the elevator runs (down or
// up), every other scene is unloaded, the requested scene is loaded, made active, and the
// loading screen removes itself. While the loading screen is present (from the moment its load
// is asked for until it is unloaded), further requests are refused with a warning.
//
// The start routine, in order:
//   1. every object under the component takes the component's own layer;
//   2. the elevator's float parameter SpeedParameterName is set to 1 going down, else -1;
//   3. the Listener object is activated;
//   4. with no scene requested, the loading screen stays up and the routine ends here;
//   5. the loading-screen scene becomes the active scene;
//   6. every camera object in the loaded scenes except LoadingsScreenCamera's is deactivated;
//   7. 2 seconds of game time pass;
//   8. every other loaded scene is unloaded, one after another, each awaited;
//   9. unreferenced assets are released (awaited);
//  10. the requested scene is loaded additively (awaited);
//  11. the Listener is activated again, this component's object is deactivated, the new scene
//      becomes active, and the loading-screen scene starts to unload (not awaited).
// Every frame, after the other per-frame work, LoadingsScreenCamera's local position is set back
// to zero, so the camera cannot drift while scenes change around it.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Camera.h"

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

    // Starts a change of level to the scene `levelName`, the elevator going down when `goDown`.
    // Refused with the warning "Loading scene already active, disallow level loading" while the
    // loading screen is present, and with "No scene to load, level loading ignored" for an empty
    // name (a level without a scene), which would otherwise leave the loading screen up for good.
    // Otherwise the level view is tracked with the game statistics (the level number when the
    // name is a level's scene, else the name without its digits and '-') and the loading-screen
    // scene is added to the loaded scenes. A name that is no scene still runs the loading screen;
    // its final load is the scene manager's failure.
    static void LoadLevel(std::string levelName, bool goDown);
    // True while a loaded scene has the loading screen's name, or its load is asked for but not
    // done yet.
    static bool IsSceneCurrentlyLoaded();

    // The scene asked for by the last accepted LoadLevel, and its direction.
    static const std::string& LevelToLoad() { return levelToLoad; }
    static bool GoingDown() { return down; }

    static void Reflect(engine::TypeBuilder<LoadingScreen>& type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine Run();

    static std::string levelToLoad;
    static bool down;
};

}  // namespace Pim
