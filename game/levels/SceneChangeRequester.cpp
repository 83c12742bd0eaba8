#include "game/levels/SceneLoader.h"

#include <utility>

#include "engine/reflect/TypeRegistry.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"

namespace Pim::Utils {

void SceneLoader::LoadScene(std::string name) {
    Request(std::move(name), true);
}

void SceneLoader::LoadSceneGoingUp(std::string name) {
    Request(std::move(name), false);
}

void SceneLoader::LoadLevel(int level) {
    LoadScene(LevelManager::GetLevel(level).value_or(""));
}

void SceneLoader::Request(std::string name, bool goDown) {
    if (Delay > 0.0F) {
        CallAfter(Delay,
                  [name = std::move(name), goDown]() { LoadingScreen::LoadLevel(name, goDown); });
        return;
    }
    LoadingScreen::LoadLevel(std::move(name), goDown);
}

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& type) {
    type.Name("Pim.Utils.SceneLoader")
        .Base<CustomComponent>()
        .Field("Delay", &SceneLoader::Delay)
        .Tooltip("seconds")
        .Method("LoadScene", &SceneLoader::LoadScene)
        .Method("LoadSceneGoingUp", &SceneLoader::LoadSceneGoingUp)
        .Method("LoadLevel", &SceneLoader::LoadLevel);
}

}  // namespace Pim::Utils
