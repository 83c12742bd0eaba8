#include "game/player/CharacterSwitcher.h"

#include <cstddef>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/ITweakPanel.h"
#include "game/player/PlayerController.h"

namespace Pim {

PIM_REFLECT(CharacterSwitcher, "Pim.CharacterSwitcher",
            .Base<Utils::CustomComponent>()
                .Field("CharacterPrefabs", &CharacterSwitcher::CharacterPrefabs)
                .Method("SetCharacter", &CharacterSwitcher::SetCharacter));

namespace {

void RefreshTweakPanels() {
    for (Tweaks::ITweakPanel* panel :
         engine::FindObjectsOfType<Tweaks::ITweakPanel>(engine::IncludeInactive::Yes)) {
        panel->RefreshTweakableAttributes();
    }
}

// The default is kept for the way back; a copy goes. Either is off at once: a destroy waits for
// the end of the frame, and until then the old robot would drive, sound and collide with the
// new one standing in its place.
enum class Retire { Keep, Destroy };

void RetireCharacter(engine::GameObject& character, Retire how) {
    character.SetActive(false);
    if (how == Retire::Destroy) {
        engine::Destroy(character);
    }
}

}  // namespace

void CharacterSwitcher::Start() {
    PlayerController* player = PlayerController::CurrentPlayer();
    if (player == nullptr) {
        Warning("No current player to switch from; turning the switcher off");
        GetGameObject().SetActive(false);
        return;
    }
    defaultCharacter = engine::Ref<engine::Transform>(player->GetTransform());
    currentCharacter = defaultCharacter;
}

void CharacterSwitcher::SetCharacter(int i) {
    const std::size_t count = CharacterPrefabs.size();
    if (i < 0 || static_cast<std::size_t>(i) > count) {
        Warning("No character " + std::to_string(i) + ": choose 0 (the default) to " +
                std::to_string(count));
        return;
    }
    engine::Transform* original = defaultCharacter.Get();
    engine::Transform* current = currentCharacter.Get();
    engine::Transform* place = current != nullptr ? current : original;
    if (place == nullptr) {
        Warning("No character to switch from to " + std::to_string(i));
        return;
    }
    if (i == 0) {
        if (original == nullptr) {
            Warning("The default character is gone");
            return;
        }
        ReturnToDefault(*original);
    } else if (!SwitchToCopy(CharacterPrefabs[static_cast<std::size_t>(i) - 1], *place)) {
        return;
    }
    RefreshTweakPanels();
}

bool CharacterSwitcher::SwitchToCopy(const std::string& prefab, engine::Transform& place) {
    // The same parent and the same world pose give the same local pose, and the copy's bodies
    // wake up where they belong instead of being moved after their first enable.
    engine::GameObject* copy =
        place.Parent() != nullptr
            ? engine::InstantiateTemplate(prefab, place.Position(), place.Rotation(),
                                          *place.Parent())
            : engine::InstantiateTemplate(prefab, place.Position(), place.Rotation());
    if (copy == nullptr) {
        return false;
    }
    if (engine::Transform* previous = currentCharacter.Get()) {
        RetireCharacter(previous->GetGameObject(),
                        previous == defaultCharacter.Get() ? Retire::Keep : Retire::Destroy);
    }
    currentCharacter = engine::Ref<engine::Transform>(copy->GetTransform());
    return true;
}

void CharacterSwitcher::ReturnToDefault(engine::Transform& original) {
    engine::Transform* current = currentCharacter.Get();
    if (current != nullptr && current != &original) {
        original.SetParent(current->Parent(), engine::ParentMode::KeepLocal);
        original.SetLocalPositionAndRotation(current->LocalPosition(), current->LocalRotation());
        RetireCharacter(current->GetGameObject(), Retire::Destroy);
    }
    original.GetGameObject().SetActive(true);
    currentCharacter = engine::Ref<engine::Transform>(original);
}

}  // namespace Pim
