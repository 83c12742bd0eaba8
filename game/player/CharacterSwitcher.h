#pragma once

// CharacterSwitcher: a development tool that swaps the robot a level is played with for a copy
// of another character template, and back, from scene events (SetCharacter with a number).
//
// When it starts, the current player (PlayerController::CurrentPlayer) is remembered as both the
// default and the current character; with no current player there is nothing to switch, so the
// switcher turns its own object off.
//
// SetCharacter(i):
//   i >= 1   a copy of CharacterPrefabs[i - 1] takes the current character's place (same parent,
//            local position and rotation); the default is turned off and kept, any other
//            previous character is destroyed; the copy becomes current.
//   i == 0   the default is moved to the current character's place and turned on again, the
//            current copy is turned off and destroyed; the default becomes current.
// Afterwards every tweak panel, inactive ones included, rebuilds its rows, since the components
// it listed may be gone.
//
// Refused with a warning, nothing changed: an index below 0 or past the last template, a switch
// with neither the current nor the default character left, a return to a default that is gone.
// A template that cannot be copied (InstantiateTemplate warns) leaves the current character as
// it is. When the current character has gone but the default is still there, the default's place
// is used.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CharacterSwitcher : public Utils::CustomComponent {
public:
    // Template names; SetCharacter(1) is the first.
    std::vector<std::string> CharacterPrefabs;

    void SetCharacter(int i);

    // The character being played, and the level's own robot; empty once gone (or before Start).
    engine::Transform* CurrentCharacter() const { return currentCharacter.Get(); }
    engine::Transform* DefaultCharacter() const { return defaultCharacter.Get(); }

    static void Reflect(engine::TypeBuilder<CharacterSwitcher>& type);

protected:
    void Start() override;

private:
    // Puts a copy of `prefab` at `place`; false (nothing changed) when it cannot be made.
    bool SwitchToCopy(const std::string& prefab, engine::Transform& place);
    void ReturnToDefault(engine::Transform& original);

    engine::Ref<engine::Transform> currentCharacter;
    engine::Ref<engine::Transform> defaultCharacter;
};

}  // namespace Pim
