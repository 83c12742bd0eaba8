/*
 * Enters the game's input components in the type registry with one call, together with the enum
 * JoystickPosition.
 */
#include "game/input/InputTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/input/BackKey.h"
#include "game/input/BallInput.h"
#include "game/input/DragCharacter.h"
#include "game/input/InputEvent.h"
#include "game/input/InputManager.h"
#include "game/input/InputReceiver.h"
#include "game/input/JoystickVector.h"
#include "game/input/OnScreenControls.h"
#include "game/input/PlayerInput.h"
#include "game/input/PressAndHoldButton.h"
#include "game/input/SimpleControls.h"
#include "game/input/StandardInput.h"
#include "game/input/UiInputManager.h"
#include "game/input/VirtualJoystick.h"

namespace Pim::Inputs {

void RegisterInputTypes(engine::TypeRegistry& types) {
    // The keys are strings kept apart from the C++ names: renaming an enumerator leaves its
    // registered key unchanged, while changing a key changes what the registry knows it by.
    types.RegisterEnum<JoystickPosition>("Pim.Inputs.VirtualJoystick.JoystickPosition",
                                         {{"Touch", JoystickPosition::Touch},
                                          {"LowerLeft", JoystickPosition::LowerLeft},
                                          {"LowerRight", JoystickPosition::LowerRight}});
    // The types are template arguments, so a new input component needs its header included above
    // and its name added here. PlayerInput stands ahead of DragCharacter, and InputReceiver ahead
    // of InputEvent, which derive from them.
    types.Register<PlayerInput, StandardInput, OnScreenControls, DragCharacter, SimpleControls,
                   BallInput, VirtualJoystick, BackKey, InputReceiver, InputEvent, InputManager,
                   UiInputManager, PointerEventForwarder, PressAndHoldButton>();
}

}  // namespace Pim::Inputs
