#pragma once

// SceneChangeRequester: the scene-event front end of the loading screen. Buttons and other scene
// events call LoadScene (the elevator goes down), LoadSceneGoingUp, or LoadLevel with a level
// number; each makes one SceneChange and hands it to LoadingScreen::LoadLevel. With a Delay the
// request is made that many seconds of game time later, and is lost if the component is disabled
// meanwhile; without one it is made at once. Refusals are the loading screen's (LoadingScreen.h).
//
// Content names it by its registered name, "Pim.Utils.SceneLoader".

#include <string>

#include "game/framework/CustomComponent.h"
#include "game/levels/SceneChange.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SceneChangeRequester : public CustomComponent {
public:
    // Seconds before the request is made; 0 or less: at once.
    float Delay = 0.0F;

    // The change to the scene `name`, going down (SceneChange::ToScene).
    void LoadScene(std::string name);
    // The change to the scene `name`, going up.
    void LoadSceneGoingUp(std::string name);
    // The change to level `level`'s scene, going down (SceneChange::ToLevel); a level without a
    // scene is refused by the loading screen with its warning.
    void LoadLevel(int level);

    static void Reflect(engine::TypeBuilder<SceneChangeRequester>& type);

private:
    // Makes the change with `make` when the request is due, so the registry is asked then.
    template <class Make>
    void Request(Make make);
};

}  // namespace Pim::Utils
