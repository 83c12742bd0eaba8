/*
 * Runs a board of level buttons: on every update it works out which levels are finished, playable,
 * available or unavailable, and hands the buttons and the connectors between them their state and
 * material. How many levels are open comes from the date, or from the onboarding flags while those
 * are in force; progress comes from the current user's record. A click travels from the button to
 * the board, which signals a refusal or starts the Leave routine. Leave shuts down the machines,
 * lets a character walk out and asks for the scene change, with a flag that blocks a second
 * departure meanwhile.
 */
#include "game/levels/LevelSelect.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneChange.h"
#include "game/levels/TreasureList.h"
#include "game/paint/MaterialSwapper.h"
#include "game/users/DateHandler.h"
#include "game/users/UserData.h"

namespace Pim {
namespace {

double GameSeconds() {
    return engine::Engine::Current().Time().Time();
}

// Puts `material` on the first mesh renderer of `holder`'s object or its children when it is not
// the one set there last; a missing material or renderer leaves the look alone.
void ShowMaterial(const engine::Component& holder,
                  const std::shared_ptr<engine::render::Material>& material,
                  const engine::render::Material*& last) {
    // States are set again on every refresh, so this keeps the renderer from being written each
    // time. The comparison is with what was set here last, not with what the renderer shows: a
    // material put on by other code stays until the state's material changes.
    if (material == nullptr || material.get() == last) {
        return;
    }
    auto* renderer = holder.GetGameObject().GetComponentInChildren<engine::render::MeshRenderer>(
        engine::IncludeInactive::Yes);
    if (renderer == nullptr) {
        return;
    }
    renderer->SetSharedMaterial(material);
    // Noted only after a renderer was found, so a holder whose renderer turns up later still gets
    // its material.
    last = material.get();
}

}  // namespace

// ---- LevelSelectButton ----

LevelSelectDisplay* LevelSelectButton::Board() {
    // The search up the parents is repeated on each call until it succeeds; after that the
    // reference is used.
    if (!board) {
        if (auto* found = GetGameObject().GetComponentInParent<LevelSelectDisplay>(
                engine::IncludeInactive::Yes)) {
            board = engine::Ref<LevelSelectDisplay>(*found);
        }
    }
    return board.Get();
}

void LevelSelectButton::SetState(const State state) {
    // Stored even when there is no board, and before the look changes: ButtonPressed decides by
    // this value and connectors copy it.
    CurrentState = state;
    if (LevelSelectDisplay* display = Board()) {
        ShowMaterial(*this, display->MaterialFor(state), lastMaterial);
    }
}

void LevelSelectButton::OnEnable() {
    // Again at every enabling, not only the first: another child may have been chosen since.
    CallAfterFrames(1, [this] { ShowCompletion(); });
}

void LevelSelectButton::ShowCompletion() {
    // Without a chosen profile there is nothing to show, and asking for the current one would
    // make a profile behind the profile menu's back.
    if (LevelNr == LevelManager::MaxLevel || Users::UserData::CurrentUserId().empty()) {
        // The last level leaves here too, so its indicators keep the look they have.
        return;
    }
    const int owned = TreasureList::GetUnlockCount(LevelNr);
    for (std::size_t i = 0; i < CompletionIndicators.size(); ++i) {
        if (Utils::MaterialSwapper* light = CompletionIndicators[i].Get()) {
            // Indicators fill from the front: with 2 owned out of 3 they get materials 1, 1 and 0.
            // An empty entry is skipped but still uses up its place in the count.
            light->SetMaterial(static_cast<int>(i) < owned ? 1 : 0);
        }
    }
}

void LevelSelectButton::OnPointerClick(const engine::ui::PointerEventData& /*event*/) {
    if (LevelSelectDisplay* display = Board()) {
        display->ButtonPressed(*this);
    }
}

// ---- LevelSelectButtonConnector ----

void LevelSelectButtonConnector::SetState(const LevelSelectButton::State state) {
    // The state is not worked out here: Refresh copies it from the button of ToLevel.
    CurrentState = state;
    if (!board) {
        if (auto* found = GetGameObject().GetComponentInParent<LevelSelectDisplay>(
                engine::IncludeInactive::Yes)) {
            board = engine::Ref<LevelSelectDisplay>(*found);
        }
    }
    if (LevelSelectDisplay* display = board.Get()) {
        ShowMaterial(*this, display->MaterialFor(state), lastMaterial);
    }
}

// ---- LevelSelectDisplay ----

int LevelSelectDisplay::GetFinishedLevels() {
    // Looked up rather than asked of CurrentUser, which would make a profile while the profile
    // menu is still waiting for the child to pick one.
    const std::string id = Users::UserData::CurrentUserId();
    for (const auto& user : Users::UserData::Users()) {
        if (!id.empty() && user->Id == id) {
            return user->LastLevelFinished;
        }
    }
    // No profile counts as no progress, which makes level 1 the next one to play.
    return 0;
}

int LevelSelectDisplay::GetAvailableLevels() {
    // Values from 2 to 23 open that many levels, so 10 gives 10. Anything lower still opens level
    // 1, and 24 or more opens all 25, so the last two levels open together.
    const int days = DateHandler::GetDateUnlocked();
    if (days < 2) {
        return 1;
    }
    return days < 24 ? days : LevelManager::MaxLevel;
}

const std::shared_ptr<engine::render::Material>& LevelSelectDisplay::MaterialFor(
    const State state) {
    // Each state's material is read once and then kept, so changing a material name after its
    // first use has no effect. The local name found hides the member flag that FindButtons sets.
    auto found = materials.find(state);
    if (found == materials.end()) {
        const std::string& name = state == State::Finished    ? FinishedMaterial
                                  : state == State::Playable  ? PlayableMaterial
                                  : state == State::Available ? AvailableMaterial
                                                              : UnavailableMaterial;
        found = materials.emplace(state, Utils::ReadMaterialAsset(name)).first;
    }
    return found->second;
}

void LevelSelectDisplay::FindButtons() {
    // Set even if the search turns up nothing, so the children are gathered once; buttons added to
    // the board later are not noticed. Inactive ones are included, so a hidden button still gets
    // its state.
    found = true;
    for (LevelSelectButton* button :
         GetGameObject().GetComponentsInChildren<LevelSelectButton>(engine::IncludeInactive::Yes)) {
        buttons.emplace(button->LevelNr, engine::Ref<LevelSelectButton>(*button));
    }
    for (LevelSelectButtonConnector* connector :
         GetGameObject().GetComponentsInChildren<LevelSelectButtonConnector>(
             engine::IncludeInactive::Yes)) {
        connectors.emplace_back(*connector);
    }
}

LevelSelectButton* LevelSelectDisplay::Button(const int level) {
    if (!found) {
        FindButtons();
    }
    const auto button = buttons.find(level);
    // Null covers both a number without a button and a button that no longer exists; the callers
    // treat the two alike.
    return button != buttons.end() ? button->second.Get() : nullptr;
}

void LevelSelectDisplay::Update() {
    // Working everything out anew each time means that a change of date, profile or onboarding
    // shows without anyone telling the board.
    Refresh();
}

void LevelSelectDisplay::Refresh() {
    // During onboarding the date does not count: nothing is open until OnboardingEnableFirstLevel,
    // and then only level 1.
    const int available = onboarding ? (onboardingEnableFirstLevel ? 1 : 0) : GetAvailableLevels();
    // Progress is cut to what is open. With 10 finished and 3 open, levels 1 to 3 show as finished
    // and none as playable.
    const int finished = std::min(GetFinishedLevels(), available);
    if (!found) {
        FindButtons();
    }
    LevelManager& registry = LevelManager::Instance();
    // The number of buttons is taken as the highest level, so they must be numbered from 1 without
    // gaps. With 1, 2 and 4 the loop ends at 3, warns about 3 and does not reach 4.
    const int count = static_cast<int>(buttons.size());
    for (int level = 1; level <= count; ++level) {
        LevelSelectButton* button = Button(level);
        if (button == nullptr) {
            if (reportedButtons.insert(level).second) {
                Warning({"No button for level", level});
            }
            continue;
        }
        State state = State::Unavailable;
        // With 3 finished and 6 open, levels 1 to 3 are Finished, 4 is Playable, 5 and 6 are
        // Available and the rest stay Unavailable. From 24 finished levels on, every button is
        // Finished, the 25th included; the cap above lets that happen only when all 25 are open.
        if (finished > 23 || (level <= finished && level <= available)) {
            state = State::Finished;
        } else if (level == finished + 1 && level <= available) {
            state = State::Playable;
        } else if (level > finished + 1 && level <= available) {
            state = State::Available;
        }
        // A level without a scene is closed whatever the progress, because ButtonPressed would
        // otherwise let the child leave for it. The states of the levels after it do not shift.
        if (state != State::Unavailable && !registry.HasSceneForLevel(level)) {
            state = State::Unavailable;
        }
        button->SetState(state);
    }
    // Runs after the buttons, so each connector copies the state its target was given in this same
    // pass.
    for (const engine::Ref<LevelSelectButtonConnector>& held : connectors) {
        LevelSelectButtonConnector* connector = held.Get();
        if (connector == nullptr) {
            continue;
        }
        if (LevelSelectButton* target = Button(connector->ToLevel)) {
            connector->SetState(target->CurrentState);
        } else if (reportedConnectors.insert(connector->ToLevel).second) {
            Warning("Connecting to button " + std::to_string(connector->ToLevel) +
                    ", which doesn't exist");
        }
    }
}

void LevelSelectDisplay::ButtonPressed(const LevelSelectButton& button) {
    // Available is refused as well: the level is open by date, but an earlier one is still
    // unfinished.
    if (button.CurrentState == State::Available || button.CurrentState == State::Unavailable) {
        FailToEnterLevel.Invoke();
        return;
    }
    EnterLevel.Invoke();
    LevelSelected(button.LevelNr);
}

void LevelSelectDisplay::LevelSelected(const int level) {
    // The level's state is not checked here, only in ButtonPressed. Scene events can call this
    // method directly, and BackToMainMenu passes a marker that has no button.
    if (leaving || !IsActiveAndEnabled()) {
        return;
    }
    StartRoutine(Leave(level));
}

void LevelSelectDisplay::BackToMainMenu() {
    LevelSelected(MAIN_MENU);
}

void LevelSelectDisplay::CloseButtonPressed() {
    // While onboarding is on, the close request is ignored and the board stays open.
    if (onboarding) {
        return;
    }
    if (auto* own = GetComponent<DisplayableObject>()) {
        own->AnimateOut();
    }
}

void LevelSelectDisplay::OnboardingStart() {
    onboarding = true;
    OnboardingStarted.Invoke();
}

void LevelSelectDisplay::OnboardingEnableFirstLevel() {
    OnboardingLightUpLevel.Invoke();
    // Takes effect at the next Refresh, which then counts one open level instead of none.
    onboardingEnableFirstLevel = true;
}

engine::Routine LevelSelectDisplay::Leave(const int level) {
    leaving = true;
    if (engine::Component* obstacle = NavMeshObstacle.Get()) {
        obstacle->SetEnabled(false);
    }
    // Noted before the first wait: only a departure with an interrupt assigned waits for the
    // character further down.
    const bool guide = static_cast<bool>(CharacterExitInterrupt);
    if (engine::Component* interrupt = CharacterExitInterrupt.Get()) {
        interrupt->GetGameObject().SetActive(true);
        interrupt->SetEnabled(true);
        // An AI interrupt starts when asked to by its event-callable Activate; the board knows
        // it only by that name, so it needs nothing of the characters' code.
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().TypeOf(*interrupt);
        const engine::MethodInfo* activate =
            type != nullptr ? type->FindMethod("Activate") : nullptr;
        // Without a method of that name, or with one that needs an argument, nothing is started;
        // the wait below still ends at its time limit.
        if (activate != nullptr && !activate->HasParameter()) {
            static_cast<void>(activate->Invoke(*interrupt, {}));
        }
    }
    DisplayableObject* own = GetComponent<DisplayableObject>();
    // References instead of plain pointers, because a machine may be destroyed during the waits
    // before this list is used again.
    std::vector<engine::Ref<DisplayableObject>> others;
    // Disabling takes an instance off the list being walked, so walk a copy.
    const std::vector<DisplayableObject*> machines(DisplayableObject::Instances().begin(),
                                                   DisplayableObject::Instances().end());
    for (DisplayableObject* machine : machines) {
        if (machine != own) {
            others.emplace_back(*machine);
            // Switching a machine off also ends a move under way at its end pose and state. The
            // board's own machine is left out, as it must stay enabled for its closing move.
            machine->SetEnabled(false);
        }
    }

    // Only a departure for a level closes the board with an animation; on the way to the main menu
    // it is switched off as it stands. The wait comes before the disabling below, which would
    // otherwise snap the move to its end.
    if (level != MAIN_MENU && own != nullptr &&
        own->CurrentState() == DisplayableObject::State::In) {
        own->AnimateOut();
        co_await engine::WaitUntil{
            [own] { return own->CurrentState() == DisplayableObject::State::Out; }};
    }
    if (own != nullptr) {
        own->SetEnabled(false);
    }
    // Cleared right before the wait, so a flag left by an earlier departure cannot end it at once.
    characterExited = false;
    const double start = GameSeconds();
    if (guide) {
        // The time limit keeps a character that never reports its exit from holding up the level
        // change for good.
        co_await engine::WaitUntil{[this, start] {
            return characterExited || GameSeconds() - start > MaxTimeForLevelExit;
        }};
    }
    co_await engine::WaitSeconds{0.5};

    if (level == MAIN_MENU) {
        LoadingScreen::LoadLevel(SceneChange::ToScene(MainMenuScene, ElevatorDirection::Up));
    } else {
        // The last level is reached going up, like the main menu; the others go down.
        LoadingScreen::LoadLevel(SceneChange::ToLevel(level, level == LevelManager::MaxLevel
                                                                 ? ElevatorDirection::Up
                                                                 : ElevatorDirection::Down));
    }
    // Asked straight after the request: a false answer is taken to mean that no load has begun,
    // and the steps above are undone.
    if (!LoadingScreen::IsSceneCurrentlyLoaded()) {
        // Refused: the room comes back to life instead of waiting for a scene that never comes.
        for (const engine::Ref<DisplayableObject>& machine : others) {
            // The list holds only machines that were enabled when the departure began, so one that
            // was off before is not switched on here.
            if (DisplayableObject* other = machine.Get()) {
                other->SetEnabled(true);
            }
        }
        if (own != nullptr) {
            own->SetEnabled(true);
        }
        if (engine::Component* obstacle = NavMeshObstacle.Get()) {
            obstacle->SetEnabled(true);
        }
    }
    // Reached on both outcomes; until then LevelSelected ignores further requests.
    leaving = false;
}

void LevelSelectButton::Reflect(engine::TypeBuilder<LevelSelectButton>& type) {
    // ShowCompletion is listed so that it can also be called by name, outside its own run one
    // frame after each enabling.
    type.Name("Pim.LevelSelectButton")
        .Base<Utils::CustomComponent>()
        .Field("LevelNr", &LevelSelectButton::LevelNr)
        .Field("CompletionIndicators", &LevelSelectButton::CompletionIndicators)
        .Field("CurrentState", &LevelSelectButton::CurrentState)
        .Method("ShowCompletion", &LevelSelectButton::ShowCompletion);
}

void LevelSelectButtonConnector::Reflect(engine::TypeBuilder<LevelSelectButtonConnector>& type) {
    type.Name("Pim.LevelSelectButtonConnector")
        .Base<Utils::CustomComponent>()
        .Field("FromLevel", &LevelSelectButtonConnector::FromLevel)
        .Field("ToLevel", &LevelSelectButtonConnector::ToLevel)
        .Field("CurrentState", &LevelSelectButtonConnector::CurrentState);
}

void LevelSelectDisplay::Reflect(engine::TypeBuilder<LevelSelectDisplay>& type) {
    // Methods are looked up by these texts, the way Leave finds Activate, so a name changed here
    // no longer resolves for whatever refers to the old one. CharacterExited is on the list
    // because the report of the exit comes from outside the board.
    type.Name("Pim.LevelSelectDisplay")
        .Base<Utils::CustomComponent>()
        .Field("MainMenuScene", &LevelSelectDisplay::MainMenuScene)
        .Field("MaxTimeForLevelExit", &LevelSelectDisplay::MaxTimeForLevelExit)
        .Tooltip("seconds")
        .Field("FinishedMaterial", &LevelSelectDisplay::FinishedMaterial)
        .Field("PlayableMaterial", &LevelSelectDisplay::PlayableMaterial)
        .Field("AvailableMaterial", &LevelSelectDisplay::AvailableMaterial)
        .Field("UnavailableMaterial", &LevelSelectDisplay::UnavailableMaterial)
        .Field("CharacterExitInterrupt", &LevelSelectDisplay::CharacterExitInterrupt)
        .Field("NavMeshObstacle", &LevelSelectDisplay::NavMeshObstacle)
        .Field("EnterLevel", &LevelSelectDisplay::EnterLevel)
        .Field("FailToEnterLevel", &LevelSelectDisplay::FailToEnterLevel)
        .Field("OnboardingStarted", &LevelSelectDisplay::OnboardingStarted)
        .Field("OnboardingLightUpLevel", &LevelSelectDisplay::OnboardingLightUpLevel)
        .Method("LevelSelected", &LevelSelectDisplay::LevelSelected)
        .Method("BackToMainMenu", &LevelSelectDisplay::BackToMainMenu)
        .Method("CharacterExited", &LevelSelectDisplay::CharacterExited)
        .Method("CloseButtonPressed", &LevelSelectDisplay::CloseButtonPressed)
        .Method("OnboardingStart", &LevelSelectDisplay::OnboardingStart)
        .Method("OnboardingEnableFirstLevel", &LevelSelectDisplay::OnboardingEnableFirstLevel);
}

}  // namespace Pim
