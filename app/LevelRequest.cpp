#include "app/LevelRequest.h"

#include <utility>

#include "engine/content/Content.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneChange.h"

namespace pim::app {
namespace {

bool IsSceneOfTheContent(const std::string& name) {
    return engine::Content::HasCurrent() && engine::Content::Current().Catalogue().FindFile(
                                                engine::AssetKind::Scene, name) != nullptr;
}

}  // namespace

void LevelRequest::AfterFrame(const std::string& activeScene) {
    if (state == State::Opening && activeScene == levelScene) {
        state = State::Opened;
    }
    if (state != State::Waiting) {
        return;
    }
    restingFrames = activeScene == restingScene ? restingFrames + 1 : 0;
    if (restingFrames < 2) {
        return;
    }
    // Level select takes the elevator down into a level.
    Pim::SceneChange change = Pim::SceneChange::ToLevel(level, Pim::ElevatorDirection::Down);
    // Each check stands for a load that would otherwise start and strand the game in the
    // loading screen, with the menu already unloaded.
    if (change.Scene.empty()) {
        Fail("the content has no scene for this level");
        return;
    }
    if (!IsSceneOfTheContent(change.Scene)) {
        Fail("the level's scene '" + change.Scene + "' is not in the content");
        return;
    }
    const std::string loadingScreen = Pim::LevelManager::LoadingScreen();
    if (loadingScreen.empty() || !IsSceneOfTheContent(loadingScreen)) {
        Fail("the content has no loading screen to open levels through");
        return;
    }
    levelScene = change.Scene;
    state = State::Opening;
    Pim::LoadingScreen::LoadLevel(std::move(change));
}

void LevelRequest::Fail(const std::string& why) {
    state = State::Failed;
    problem = "--level " + std::to_string(level) + ": " + why;
}

}  // namespace pim::app
