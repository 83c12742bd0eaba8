/*
 * Polls both back keys each frame and joins them in one condition, so that OnPressed is invoked at
 * most once per Update.
 */
#include "game/input/BackKey.h"

#include "engine/input/Input.h"

namespace Pim::Inputs {

void BackKey::Update() {
    const engine::input::Input& input = engine::input::Input::Current();
    if (input.GetKeyDown(engine::input::KeyCode::Escape) ||
        input.GetKeyDown(engine::input::KeyCode::Back)) {
        OnPressed.Invoke();
    }
}

PIM_REFLECT(BackKey, "Pim.Inputs.BackKey", .Field("OnPressed", &BackKey::OnPressed));

}  // namespace Pim::Inputs
