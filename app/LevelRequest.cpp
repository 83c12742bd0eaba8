#include "app/LevelRequest.h"

#include "engine/core/Log.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"

namespace pim::app {

void LevelRequest::AfterFrame(const std::string& activeScene) {
    if (done) {
        return;
    }
    restingFrames = activeScene == restingScene ? restingFrames + 1 : 0;
    if (restingFrames < 2) {
        return;
    }
    done = true;
    const auto scene = Pim::LevelManager::GetLevel(level);
    if (!scene) {
        engine::Log::Error("[App] --level " + std::to_string(level) +
                           ": the content has no scene for this level");
        return;
    }
    // Level select takes the elevator down into a level.
    Pim::LoadingScreen::LoadLevel(*scene, true);
}

}  // namespace pim::app
