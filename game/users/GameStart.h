#pragma once
// GameStart: the first scene's one job. When it first starts it makes sure a profile exists (on
// an empty store it creates one and makes it current), waits WaitBeforeLoad seconds of game time
// and then loads FirstSceneToLoad in single mode, replacing every open scene; that load also makes
// the profile store save. A name that no scene has is reported by the scene manager.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"

namespace Pim::UI {

class GameStart final : public engine::Component {
public:
    PIM_REFLECTABLE(GameStart);

    std::string FirstSceneToLoad = "menu";
    // Seconds of game time between start-up and the load.
    float WaitBeforeLoad = 1.0F;

protected:
    void Start() override;

private:
    engine::Routine StartGame();
};

}  // namespace Pim::UI
