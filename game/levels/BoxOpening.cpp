/*
 * Runs the reward room as a state machine that handles one crate at a time. ActivateScene,
 * LeverPulled, LeverReset and DeactivateScene move currentState from outside, while Update polls
 * touches and the crate's animator; a state entered inside Update does its own work from the next
 * frame on. partToUnlock names the profile entry being unpacked, and part and currentBox refer to
 * the objects SpawnBox made for it. Those references are cleared when the object is destroyed, in
 * TakePart, Transfer or DeactivateScene. The profile is looked up at each use, so the number of
 * boxes is recounted rather than stored.
 */
#include "game/levels/BoxOpening.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Interpolation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "game/framework/NumericExtensions.h"
#include "game/input/PlayerInput.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/IBoxLever.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"

namespace Pim {

namespace {

// How far a finger's ray from the main camera reaches, world units.
constexpr float TOUCH_RAY_LENGTH = 1000.0F;

std::string_view StateName(BoxOpening::State state) {
    using State = BoxOpening::State;
    switch (state) {
        case State::Inactive:
            return "Inactive";
        case State::NothingToDrop:
            return "NothingToDrop";
        case State::ReadyToDrop:
            return "ReadyToDrop";
        case State::Dropping:
            return "Dropping";
        case State::ReadyToOpen:
            return "ReadyToOpen";
        case State::Opening:
            return "Opening";
        case State::Displaying:
            return "Displaying";
        case State::TransferringPart:
            return "TransferringPart";
        case State::Resetting:
            return "Resetting";
    }
    // There is no default case above, so only a value outside the enumerators gets here.
    return "?";
}

// Reads animator layer 0. A crate without an animator gives an empty name, which differs from the
// default "FallDown", so Dropping treats such a crate as landed at once.
std::string CurrentAnimatorState(const LootCrate& crate) {
    const engine::Animator* animator = crate.Animator.Get();
    return animator == nullptr ? std::string() : animator->GetCurrentStateInfo(0).Name;
}

// The chosen profile, or null while none is chosen: the room never creates or picks one, since
// that is the profile menu's to do.
Users::User* ChosenProfile() {
    const std::string id = Users::UserData::CurrentUserId();
    if (id.empty()) {
        return nullptr;
    }
    // An id that matches no user gives null, just like an empty id. The user stays owned by
    // UserData through its unique_ptr, so callers here fetch the pointer afresh in each method and
    // do not keep it in a field.
    for (const std::unique_ptr<Users::User>& user : Users::UserData::Users()) {
        if (user->Id == id) {
            return user.get();
        }
    }
    return nullptr;
}

// Accepts null, so callers can hand over the result of Ref::Get or of a failed instantiation
// unchecked. The caller's own Ref is not touched: the room clears currentBox and part itself.
void DestroyObject(engine::GameObject* object) {
    if (object != nullptr) {
        // Off at once, so nothing of it shows or is hit before the destroy goes through.
        object->SetActive(false);
        engine::Destroy(*object);
    }
}

}  // namespace

// ActivateScene has to come after this, because the last line puts the state back to Inactive
// whatever it was. The hint plays only if a profile is chosen, has an openable box and has not yet
// had its first one.
void BoxOpening::Start() {
    SetCanAnimateOut(true);
    if (engine::particles::ParticleSystem* hint = FirstTimeParticle.Get()) {
        const Users::User* child = ChosenProfile();
        if (BoxCount() > 0 && child != nullptr && !child->FirstBoxOpened) {
            hint->Play();
        }
    }
    currentState = State::Inactive;
}

// A cheap test that loads nothing: it asks only whether the catalogue has a template of that name.
// A template can exist and still fail to load as a RobotPart, which is why failures found later by
// SpawnBox are remembered in unloadable and checked first.
bool BoxOpening::Openable(const std::string& identifier) const {
    if (unloadable.contains(identifier)) {
        return false;
    }
    return engine::Content::HasCurrent() &&
           engine::Content::Current().Catalogue().FindTemplate(identifier) != nullptr;
}

int BoxOpening::BoxCount() const {
    const Users::User* child = ChosenProfile();
    if (child == nullptr) {
        return 0;
    }
    // Entries are counted, not distinct identifiers: with a, b, a waiting and b unloadable the
    // result is 2. Unlock removes one entry per crate, so the count falls by one each time.
    const std::vector<std::string>& waiting = child->UnopenedRobotParts;
    return static_cast<int>(std::count_if(waiting.begin(), waiting.end(),
                                          [this](const std::string& id) { return Openable(id); }));
}

bool BoxOpening::NextPart() {
    // Cleared first so that every way of returning false leaves it empty; SpawnBox's loop relies
    // on that to stop.
    partToUnlock.clear();
    const Users::User* child = ChosenProfile();
    if (child == nullptr) {
        return false;
    }
    for (const std::string& identifier : child->UnopenedRobotParts) {
        // Already reported by Skip, so it is passed over without logging the same error again.
        if (unloadable.contains(identifier)) {
            continue;
        }
        if (!Openable(identifier)) {
            Skip(identifier);
            continue;
        }
        partToUnlock = identifier;
        return true;
    }
    return false;
}

// Only the room's own set changes, not the profile's list. That lets NextPart call this while it
// iterates over that list.
void BoxOpening::Skip(const std::string& identifier) {
    unloadable.insert(identifier);
    Error("Skipping the unopened part " + identifier + ": it does not load as a robot part");
}

// Resetting is accepted because LeverReset starts the next cycle from there. In the other states a
// part or crate may be in use, and NextPart would overwrite partToUnlock under it.
void BoxOpening::ActivateScene() {
    if (currentState != State::Inactive && currentState != State::Resetting) {
        Error("Scene in wrong state to activate from: " + std::string(StateName(currentState)));
        return;
    }
    currentState = NextPart() ? State::ReadyToDrop : State::NothingToDrop;
}

void BoxOpening::DeactivateScene() {
    if (IBoxLever* lever = Lever()) {
        lever->ResetToUp();
        lever->SetPullable(false);
    }
    // The part is destroyed separately from the crate because during the flight it is no longer
    // the crate's child.
    if (RobotPart* shown = part.Get()) {
        DestroyObject(&shown->GetGameObject());
    }
    if (LootCrate* crate = currentBox.Get()) {
        DestroyObject(&crate->GetGameObject());
    }
    currentBox = {};
    part = {};
    partToUnlock.clear();
    // Without this, a room closed in mid-flight would start its next flight with the old start
    // time and start point. The lever sent up above will still report its return, but LeverReset
    // ignores that once the state is Inactive.
    transferStarted = -1.0;
    currentState = State::Inactive;
}

void BoxOpening::LeverPulled() {
    if (currentState != State::ReadyToDrop) {
        return;
    }
    // Set before SpawnBox runs, because SpawnBox changes the state to Resetting when no part or
    // crate can be made; setting it afterwards would hide that failure.
    currentState = State::Dropping;
    if (engine::particles::ParticleSystem* hint = FirstTimeParticle.Get()) {
        hint->StopEmitting();
    }
    // It reaches storage with the save made when the crate opens.
    if (Users::User* child = ChosenProfile()) {
        child->FirstBoxOpened = true;
    }
    SpawnBox();
}

// The lever also reports its return after a half pull that was let go, or after DeactivateScene.
// Those arrive in other states and must not start a cycle.
void BoxOpening::LeverReset() {
    if (currentState == State::Resetting) {
        ActivateScene();
    }
}

void BoxOpening::SetCanAnimateOut(bool value) {
    canAnimateOut = value;
    for (const engine::Ref<engine::GameObject>& object : EnableWhenYouCanAnimateOut) {
        if (engine::GameObject* shown = object.Get()) {
            shown->SetActive(value);
        }
    }
}

void BoxOpening::AnimateOut() {
    if (!canAnimateOut) {
        return;
    }
    if (auto* room = GetGameObject().GetComponent<DisplayableObject>()) {
        room->AnimateOut();
    }
}

void BoxOpening::UpdateBoxIndicator(int offset) {
    if (engine::render::TextRenderer* indicator = BoxCountIndicator.Get()) {
        indicator->SetText(std::to_string(BoxCount() + offset));
    }
}

// 1. The part first: one that does not load is skipped for the next, so the pull still drops a
//    crate when any part is left; with none left the lever goes back up to nothing to drop.
// 2. A crate from BoxPrefab under BoxSpawnPoint.
// 3. The part takes the place of the placeholder of its slot (head, body, else legs), so it sits
//    inside the crate and moves with its animation; the placeholders go.
void BoxOpening::SpawnBox() {
    RobotPart* loaded = nullptr;
    // Each failure puts the identifier in unloadable before NextPart looks again, so the same
    // entry cannot come back and the loop ends once a part loads or partToUnlock is empty.
    while (!partToUnlock.empty() && loaded == nullptr) {
        loaded = RobotPart::LoadRobotPart(partToUnlock);
        if (loaded == nullptr) {
            Skip(partToUnlock);
            NextPart();
        }
    }
    if (loaded == nullptr) {
        // Resetting rather than NothingToDrop: the lever is down after a pull, and Update sends it
        // up from this state. Its return then leads through LeverReset to ActivateScene, which
        // picks the next state.
        currentState = State::Resetting;
        return;
    }
    part = engine::Ref<RobotPart>(*loaded);

    engine::GameObject* copy = BoxSpawnPoint
                                   ? engine::InstantiateTemplate(BoxPrefab, *BoxSpawnPoint.Get())
                                   : engine::InstantiateTemplate(BoxPrefab);
    LootCrate* crate = copy == nullptr ? nullptr : copy->GetComponent<LootCrate>();
    if (crate == nullptr) {
        Error("BoxPrefab " + BoxPrefab + " is not a crate template with a LootCrate");
        // The part was loaded before the crate, so it has to be destroyed here too. The profile
        // has not been changed yet, so the entry is still waiting for the next cycle.
        DestroyObject(copy);
        DestroyObject(&loaded->GetGameObject());
        part = {};
        currentState = State::Resetting;
        return;
    }
    currentBox = engine::Ref<LootCrate>(*crate);

    const engine::Ref<engine::GameObject>& placeholder =
        loaded->Type == RobotPart::PartType::Head   ? crate->PlaceholderHead
        : loaded->Type == RobotPart::PartType::Body ? crate->PlaceholderBody
                                                    : crate->PlaceholderLegs;
    engine::Transform& partTransform = loaded->GetTransform();
    if (const engine::GameObject* spot = placeholder.Get()) {
        const engine::Transform& place = spot->GetTransform();
        // The part becomes a sibling of the placeholder, not its child, so it survives when the
        // placeholders are destroyed below. Copying the local position, rotation and scale under
        // the same parent puts it exactly where the placeholder was.
        partTransform.SetParent(place.Parent(), engine::ParentMode::KeepLocal);
        partTransform.SetLocalPositionAndRotation(place.LocalPosition(), place.LocalRotation());
        partTransform.SetLocalScale(place.LocalScale());
    } else {
        Warning("The crate has no placeholder for the part's slot; the part sits at its middle");
        partTransform.SetParent(&crate->GetTransform(), engine::ParentMode::KeepLocal);
        partTransform.SetLocalPositionAndRotation(glm::vec3(0.0F), glm::quat(1.0F, 0, 0, 0));
    }
    for (const engine::Ref<engine::GameObject>* spot :
         {&crate->PlaceholderHead, &crate->PlaceholderBody, &crate->PlaceholderLegs}) {
        DestroyObject(spot->Get());
    }
}

IBoxLever* BoxOpening::Lever() const {
    const engine::GameObject* lever = BoxLever.Get();
    return lever == nullptr ? nullptr : lever->GetComponent<IBoxLever>();
}

void BoxOpening::SetLeverPullable(bool pullable) const {
    if (IBoxLever* lever = Lever()) {
        lever->SetPullable(pullable);
    }
}

// True on every frame a finger is held on the collider, not only on the one where it lands, so a
// finger dragged onto it counts too. The pointer is tested first, so no ray is built from a
// position that is not real. A missing collider or camera counts as no touch.
bool BoxOpening::Touched(const engine::Ref<engine::physics3d::Collider>& collider) {
    const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
    const engine::physics3d::Collider* target = collider.Get();
    const engine::render::Camera* camera = engine::render::Camera::Main();
    return Utils::NumericExtensions::IsReal(pointer) && target != nullptr && camera != nullptr &&
           target->Raycast(camera->ScreenPointToRay(pointer), TOUCH_RAY_LENGTH).has_value();
}

void BoxOpening::SetLit() {
    const bool boxes = BoxCount() > 0;
    const auto show = [](const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
        for (const engine::Ref<engine::GameObject>& object : objects) {
            engine::GameObject* shown = object.Get();
            // This runs every frame while Inactive, so SetActive is called only on objects whose
            // state differs.
            if (shown != nullptr && shown->ActiveSelf() != on) {
                shown->SetActive(on);
            }
        }
    };
    show(LitObjects, boxes);
    show(UnlitObjects, !boxes);
}

// The lever is locked or unlocked again on each frame of the first four states, so a change made
// elsewhere lasts until the next Update at most. The indicator offset is -1 only between the drop
// and the tap, while the crate's entry is still in the profile: with 3 waiting it shows 3 - 1 = 2,
// and after Unlock has removed the entry it shows 2 + 0 = 2.
void BoxOpening::Update() {
    LootCrate* crate = currentBox.Get();
    switch (currentState) {
        case State::Inactive:
            SetLeverPullable(false);
            SetLit();
            UpdateBoxIndicator(0);
            break;
        case State::NothingToDrop:
            SetLeverPullable(false);
            UpdateBoxIndicator(0);
            break;
        case State::ReadyToDrop:
            SetLeverPullable(true);
            UpdateBoxIndicator(0);
            break;
        case State::Dropping:
            SetLeverPullable(false);
            if (crate == nullptr || CurrentAnimatorState(*crate) != FallDownAnimatorStateName) {
                currentState = State::ReadyToOpen;
            }
            // The dropped crate no longer counts as waiting.
            UpdateBoxIndicator(-1);
            break;
        case State::ReadyToOpen:
            // Must come before Open, which removes the entry from the profile: with 3 waiting,
            // updating afterwards would show 2 - 1 = 1 for a frame.
            UpdateBoxIndicator(-1);
            if (crate != nullptr && Touched(crate->CrateCollider)) {
                Open();
            }
            break;
        case State::Opening:
            // A crate without an animator would never get there; it shows its part at once.
            if (crate == nullptr || crate->Animator.Get() == nullptr ||
                CurrentAnimatorState(*crate) == OpenAnimatorState) {
                currentState = State::Displaying;
            }
            UpdateBoxIndicator(0);
            break;
        case State::Displaying:
            UpdateBoxIndicator(0);
            if (crate != nullptr && Touched(crate->ItemCollider)) {
                TakePart();
            }
            break;
        case State::TransferringPart:
            Transfer();
            UpdateBoxIndicator(0);
            break;
        case State::Resetting:
            if (IBoxLever* lever = Lever()) {
                // Repeated every frame until the lever reports back through LeverReset, which
                // moves the room out of this state.
                lever->ResetToUp();
            }
            UpdateBoxIndicator(0);
            break;
    }
}

// Needs a live currentBox, which Update has checked. The state is set before Unlock raises
// OnBoxOpened, so a listener sees Opening, and a state it sets, for example through
// DeactivateScene, is not overwritten here.
void BoxOpening::Open() {
    if (engine::Animator* animator = currentBox->Animator.Get()) {
        animator->SetTrigger(OpenAnimatorTrigger);
    }
    currentState = State::Opening;
    Unlock();
}

// Changes both lists before saving, so one save holds the whole move, and raises the event last,
// so listeners find the profile up to date. FirstBoxOpened, set when the lever was pulled, is
// stored by the same save.
void BoxOpening::Unlock() {
    Users::User* chosen = ChosenProfile();
    if (chosen == nullptr) {
        Warning("No profile is chosen; the part stays unopened");
        return;
    }
    Users::User& child = *chosen;
    std::vector<std::string>& waiting = child.UnopenedRobotParts;
    // Only the first matching entry goes; a second copy of the part stays waiting and gets its own
    // crate. The unlocked list, by contrast, gains no duplicate.
    if (const auto found = std::find(waiting.begin(), waiting.end(), partToUnlock);
        found != waiting.end()) {
        waiting.erase(found);
    }
    std::vector<std::string>& unlocked = child.UnlockedRobotParts;
    if (std::find(unlocked.begin(), unlocked.end(), partToUnlock) == unlocked.end()) {
        unlocked.push_back(partToUnlock);
    }
    Users::UserData::SaveAllUsers();
    OnBoxOpened.Invoke(partToUnlock);
}

// The part leaves the crate where it is and belongs to the room while it flies, so it goes with
// the room if the room closes.
void BoxOpening::TakePart() {
    // Has to happen before the crate is destroyed, or the part would go with it as its child.
    // KeepWorld stops it from jumping when the parent changes.
    if (RobotPart* shown = part.Get()) {
        shown->GetTransform().SetParent(&GetTransform(), engine::ParentMode::KeepWorld);
    }
    DestroyObject(&currentBox->GetGameObject());
    currentBox = {};
    currentState = State::TransferringPart;
    OnCollectItem.Invoke();
    CollectItem.Invoke();
}

// Called every frame during the flight. The first call records the time and position, and later
// calls place the part by elapsed time, so the flight lasts equally long at any frame rate. A part
// that has vanished ends the flight at once.
void BoxOpening::Transfer() {
    RobotPart* flying = part.Get();
    if (flying == nullptr) {
        transferStarted = -1.0;
        currentState = State::Resetting;
        return;
    }
    engine::Transform& moved = flying->GetTransform();
    if (transferStarted < 0.0) {
        transferStarted = engine::Engine::Current().Time().Time();
        startPoint = moved.Position();
    }
    const auto elapsed =
        static_cast<float>(engine::Engine::Current().Time().Time() - transferStarted);
    const float duration = TransferAnimation.Duration;
    // With a duration of 2 seconds, 0.5 seconds in gives t = 0.25, a quarter of the way. The clamp
    // keeps a late frame from overshooting, which LerpUnclamped would not prevent, and a zero
    // duration skips the division and puts the part at the end directly.
    const float t = duration > 0.0F ? std::clamp(elapsed / duration, 0.0F, 1.0F) : 1.0F;
    // Without a TransferPoint the part stays where it is for the duration and then disappears.
    const glm::vec3 end = TransferPoint ? TransferPoint->Position() : startPoint;
    moved.SetPosition(engine::math::LerpUnclamped(startPoint, end, t));
    if (elapsed > duration) {
        // Back to negative, so that the next part records its own start time and position.
        transferStarted = -1.0;
        DestroyObject(&flying->GetGameObject());
        part = {};
        currentState = State::Resetting;
    }
}

void LootCrate::Reflect(engine::TypeBuilder<LootCrate>& type) {
    type.Name("Pim.LootCrate")
        .Field("Animator", &LootCrate::Animator)
        .Field("PlaceholderHead", &LootCrate::PlaceholderHead)
        .Field("PlaceholderBody", &LootCrate::PlaceholderBody)
        .Field("PlaceholderLegs", &LootCrate::PlaceholderLegs)
        .Field("CrateCollider", &LootCrate::CrateCollider)
        .Field("ItemCollider", &LootCrate::ItemCollider);
}

// LeverPulled and LeverReset are registered so that the lever's events can be wired to them.
// CollectItem is not registered: it is a plain event that code subscribes to.
void BoxOpening::Reflect(engine::TypeBuilder<BoxOpening>& type) {
    type.Name("Pim.BoxOpening")
        .Base<Utils::CustomComponent>()
        .Field("BoxPrefab", &BoxOpening::BoxPrefab)
        .Tooltip("crate template")
        .Field("BoxSpawnPoint", &BoxOpening::BoxSpawnPoint)
        .Field("TransferPoint", &BoxOpening::TransferPoint)
        .Field("TransferAnimation", &BoxOpening::TransferAnimation)
        .Field("FallDownAnimatorStateName", &BoxOpening::FallDownAnimatorStateName)
        .Field("OpenAnimatorTrigger", &BoxOpening::OpenAnimatorTrigger)
        .Field("OpenAnimatorState", &BoxOpening::OpenAnimatorState)
        .Field("BoxCountIndicator", &BoxOpening::BoxCountIndicator)
        .Field("BoxLever", &BoxOpening::BoxLever)
        .Field("FirstTimeParticle", &BoxOpening::FirstTimeParticle)
        .Field("LitObjects", &BoxOpening::LitObjects)
        .Field("UnlitObjects", &BoxOpening::UnlitObjects)
        .Field("EnableWhenYouCanAnimateOut", &BoxOpening::EnableWhenYouCanAnimateOut)
        .Field("OnBoxOpened", &BoxOpening::OnBoxOpened)
        .Field("OnCollectItem", &BoxOpening::OnCollectItem)
        .Method("ActivateScene", &BoxOpening::ActivateScene)
        .Method("DeactivateScene", &BoxOpening::DeactivateScene)
        .Method("LeverPulled", &BoxOpening::LeverPulled)
        .Method("LeverReset", &BoxOpening::LeverReset)
        .Method("SetCanAnimateOut", &BoxOpening::SetCanAnimateOut)
        .Method("AnimateOut", &BoxOpening::AnimateOut)
        .Method("UpdateBoxIndicator", &BoxOpening::UpdateBoxIndicator)
        .Method("SpawnBox", &BoxOpening::SpawnBox);
}

}  // namespace Pim
