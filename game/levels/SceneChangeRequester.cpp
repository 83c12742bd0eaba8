/*
 * Turns scene events into loading-screen requests: each public method packs its argument into a
 * callable that builds the SceneChange, and Request runs that callable now or after Delay.
 */
#include "game/levels/SceneChangeRequester.h"

#include <utility>

#include "engine/reflect/TypeRegistry.h"
#include "game/levels/LoadingScreen.h"

namespace Pim::Utils {

void SceneChangeRequester::LoadScene(std::string name) {
    // The name is captured by value because a delayed callable outlives this call.
    Request(
        [name = std::move(name)]() { return SceneChange::ToScene(name, ElevatorDirection::Down); });
}

void SceneChangeRequester::LoadSceneGoingUp(std::string name) {
    Request(
        [name = std::move(name)]() { return SceneChange::ToScene(name, ElevatorDirection::Up); });
}

void SceneChangeRequester::LoadLevel(int level) {
    Request([level]() { return SceneChange::ToLevel(level, ElevatorDirection::Down); });
}

template <class Make>
void SceneChangeRequester::Request(Make make) {
    // Delay is read when the request arrives, so changing it later does not move a request already
    // waiting. Without a delay LoadLevel is called before Request returns.
    if (Delay > 0.0F) {
        CallAfter(Delay, [make = std::move(make)]() { LoadingScreen::LoadLevel(make()); });
        return;
    }
    LoadingScreen::LoadLevel(make());
}

void SceneChangeRequester::Reflect(engine::TypeBuilder<SceneChangeRequester>& type) {
    type.Name("Pim.Utils.SceneLoader")
        .Base<CustomComponent>()
        .Field("Delay", &SceneChangeRequester::Delay)
        .Tooltip("seconds")
        .Method("LoadScene", &SceneChangeRequester::LoadScene)
        .Method("LoadSceneGoingUp", &SceneChangeRequester::LoadSceneGoingUp)
        .Method("LoadLevel", &SceneChangeRequester::LoadLevel);
}

}  // namespace Pim::Utils
