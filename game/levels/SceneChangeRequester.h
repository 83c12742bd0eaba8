#pragma once

// SceneLoader: the scene-event front end of the loading screen. Buttons and other scene events
// call LoadScene (the elevator goes down), LoadSceneGoingUp, or LoadLevel with a level number.
// With a Delay the request is made that many seconds of game time later, and is lost if the
// component is disabled meanwhile; without one it is made at once. Refusals are the loading
// screen's (LoadingScreen.h).

#include <string>

#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SceneLoader : public CustomComponent {
public:
    // Seconds before the request is made; 0 or less: at once.
    float Delay = 0.0F;

    // LoadingScreen::LoadLevel(name, going down).
    void LoadScene(std::string name);
    // LoadingScreen::LoadLevel(name, going up).
    void LoadSceneGoingUp(std::string name);
    // LoadScene of the level's scene (LevelManager::GetLevel); a level without a scene is
    // refused by the loading screen with its warning.
    void LoadLevel(int level);

    static void Reflect(engine::TypeBuilder<SceneLoader>& type);

private:
    void Request(std::string name, bool goDown);
};

}  // namespace Pim::Utils
