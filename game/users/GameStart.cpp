/*
 * Runs the start-up sequence as a routine, so the wait before the scene load does not block the
 * frame.
 */
#include "game/users/GameStart.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/users/UserData.h"

namespace Pim::UI {

PIM_REFLECT(GameStart, "Pim.UI.GameStart",
            .Base<engine::Component>()
                .Field("FirstSceneToLoad", &GameStart::FirstSceneToLoad)
                .Field("WaitBeforeLoad", &GameStart::WaitBeforeLoad)
                .Tooltip("seconds"));

void GameStart::Start() {
    StartRoutine(StartGame());
}

engine::Routine GameStart::StartGame() {
    // Asking for the count also loads the store. A created profile is saved before the wait
    // begins, so the next scene finds it.
    if (Users::UserData::UserCount() == 0) {
        Users::UserData::CreateCurrentUser();
    }
    co_await engine::WaitSeconds{WaitBeforeLoad};
    engine::Engine::Current().Scenes().LoadSceneAsync(FirstSceneToLoad);
}

}  // namespace Pim::UI
