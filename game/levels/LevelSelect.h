#pragma once

// Level select: the board of the menu room with one button per level (1 to 25), the connector
// pieces between them and, on each button, completion lights for the level's treasures the child
// owns. The board is also a DisplayableObject: it glides up to the camera to be played with.
//
// Which levels are open depends on the release calendar (DateHandler) and on the child's progress
// (the current profile's LastLevelFinished). Every frame the board works out each button's state:
//   f = LastLevelFinished; a = the levels released (in onboarding 1 once the first level has been
//   enabled, else 0; otherwise GetAvailableLevels); f = min(f, a); then for level k
//   - Finished    when f > 23, or k <= f and k <= a;
//   - Playable    when k = f + 1 and k <= a (the next level);
//   - Available   when k > f + 1 and k <= a (released, not yet reached);
//   - Unavailable otherwise (not released), and also for a level the content has no scene for,
//     which could not be loaded: it is shown locked and cannot be started.
// A connector takes the state of the button of its ToLevel. Buttons and connectors show the
// board's material for their state on their mesh renderer, set only when it changes.
//
// Pressing a Finished or Playable button raises EnterLevel and starts the leaving routine for its
// level; any other raises FailToEnterLevel and loads nothing. The leaving routine:
//   1. switches NavMeshObstacle off, switches CharacterExitInterrupt on and, when its type has an
//      event-callable Activate without a parameter (an AI interrupt), calls it: the guide walks
//      out; then disables every other DisplayableObject of the scene;
//   2. for a level, animates the board out and waits until it is back (no wait when the board
//      is not open);
//   3. disables the board's DisplayableObject;
//   4. waits until CharacterExited is called or MaxTimeForLevelExit seconds of game time have
//      passed; with no CharacterExitInterrupt there is no guide to wait for;
//   5. waits 0.5 seconds;
//   6. loads through the loading screen: level -1 is MainMenuScene with the elevator going up; a
//      level is its scene going down, except level 25, which goes up.
// One leaving routine runs at a time: a second press while one runs is ignored. When the loading
// screen refuses the load, the machines and the obstacle are switched back on, so the room is
// not left dead.
//
// Missing buttons ("No button for level <k>") and connectors to a missing button ("Connecting
// to button <k>, which doesn't exist") are warned about once each; the rest of the board works.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/CustomComponent.h"

namespace engine::render {
class Material;
class Renderer;
}  // namespace engine::render

namespace Pim {

namespace Utils {
class MaterialSwapper;
}

class DisplayableObject;
class LevelSelectDisplay;

class LevelSelectButton : public Utils::CustomComponent, public engine::ui::IPointerClickHandler {
public:
    enum class State { Finished = 0, Playable = 1, Available = 2, Unavailable = 3 };

    int LevelNr = 0;
    // One light per treasure of the level: material 1 for a treasure the child owns, else 0.
    std::vector<engine::Ref<Utils::MaterialSwapper>> CompletionIndicators;
    State CurrentState = State::Unavailable;

    // Shows the state's material of the board on the button's mesh renderer.
    void SetState(State state);
    // Lights one indicator per treasure of the level the current profile owns (none for level 25,
    // whose treasures are the calendar's end; none while no profile is chosen). Runs a frame after
    // the button starts or is enabled.
    void ShowCompletion();

    void OnPointerClick(const engine::ui::PointerEventData& event) override;

    PIM_REFLECTABLE(LevelSelectButton);

protected:
    void OnEnable() override;

private:
    LevelSelectDisplay* Board();

    engine::Ref<LevelSelectDisplay> board;
    const engine::render::Material* lastMaterial = nullptr;
};

class LevelSelectButtonConnector : public Utils::CustomComponent {
public:
    int FromLevel = 0;
    int ToLevel = 1;
    LevelSelectButton::State CurrentState = LevelSelectButton::State::Unavailable;

    void SetState(LevelSelectButton::State state);

    PIM_REFLECTABLE(LevelSelectButtonConnector);

private:
    engine::Ref<LevelSelectDisplay> board;
    const engine::render::Material* lastMaterial = nullptr;
};

class LevelSelectDisplay : public Utils::CustomComponent {
public:
    using State = LevelSelectButton::State;
    // The level number of the leaving routine that goes back to the main menu.
    static constexpr int MAIN_MENU = -1;

    std::string MainMenuScene = "menu";
    // Seconds of game time.
    float MaxTimeForLevelExit = 10.0F;
    // Names of the material assets of the four states.
    std::string FinishedMaterial;
    std::string PlayableMaterial;
    std::string AvailableMaterial;
    std::string UnavailableMaterial;
    // Switched on to make the guide walk out of the room.
    engine::Ref<engine::Component> CharacterExitInterrupt;
    // Switched off so the guide can walk out.
    engine::Ref<engine::Component> NavMeshObstacle;

    engine::EventHook<> EnterLevel;
    engine::EventHook<> FailToEnterLevel;
    engine::EventHook<> OnboardingStarted;
    engine::EventHook<> OnboardingLightUpLevel;

    // The current profile's LastLevelFinished; 0 while no profile is chosen.
    static int GetFinishedLevels();
    // The levels the calendar has released: d = DateHandler::GetDateUnlocked(); 1 when d < 2, d
    // when d < 24, else 25 (releasing day 24 opens the last level as well).
    static int GetAvailableLevels();

    // Starts the leaving routine for `level`.
    void LevelSelected(int level);
    // Starts the leaving routine for the main menu.
    void BackToMainMenu();
    // The guide has left the room.
    void CharacterExited() { characterExited = true; }
    // Animates the board out, unless in onboarding.
    void CloseButtonPressed();
    void OnboardingStart();
    void OnboardingEnableFirstLevel();

    // Works out every button's and connector's state now (the board does it each frame).
    void Refresh();
    // A button was pressed: enters its level when it is Finished or Playable.
    void ButtonPressed(const LevelSelectButton& button);
    // The button of `level`, or null.
    LevelSelectButton* Button(int level);
    bool IsLeaving() const { return leaving; }

    // The material of `state` (null when its asset cannot be read).
    const std::shared_ptr<engine::render::Material>& MaterialFor(State state);

    PIM_REFLECTABLE(LevelSelectDisplay);

protected:
    void Update() override;

private:
    void FindButtons();
    engine::Routine Leave(int level);

    bool onboarding = false;
    bool onboardingEnableFirstLevel = false;
    bool characterExited = false;
    bool leaving = false;
    bool found = false;
    std::map<int, engine::Ref<LevelSelectButton>> buttons;
    std::vector<engine::Ref<LevelSelectButtonConnector>> connectors;
    std::set<int> reportedButtons;
    std::set<int> reportedConnectors;
    std::map<State, std::shared_ptr<engine::render::Material>> materials;
};

}  // namespace Pim
