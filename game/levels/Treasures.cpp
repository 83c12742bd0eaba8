/*
 * Carries a treasure from touch to saved profile. TreasureCollector's physics callbacks find the
 * TreasureItem and call its Collect, which raises the reward, records the part and the level, and
 * saves. TreasureDisplay listens to each item's OnCollected and swaps that item's empty slot for a
 * filled one. The static list of enabled items links them: Collect searches it for treasures still
 * missing, and LoadDisplay makes one slot per entry, in list order.
 */
#include "game/levels/Treasures.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/SoundGroupExtensions.h"
#include "game/framework/StringExtensions.h"
#include "game/levels/LevelManager.h"
#include "game/users/UserData.h"

namespace Pim {

std::vector<TreasureItem*> TreasureItem::instances;

engine::Event<>& TreasureItem::OnReward() {
    // A function-local static is built on first use, so subscribers do not depend on the
    // initialization order of other source files.
    static engine::Event<> reward;
    return reward;
}

std::string TreasureItem::PartId() const {
    const engine::GameObject* item = ItemToUnlock.Get();
    return item != nullptr ? item->Name() : std::string();
}

void TreasureItem::OnEnable() {
    instances.push_back(this);
}

void TreasureItem::OnDisable() {
    std::erase(instances, this);
}

void TreasureItem::Start() {
    CheckUnlocked();
}

void TreasureItem::CheckUnlocked() {
    if (!ItemToUnlock) {
        Warning("ItemToUnlock is not assigned, don't know what to unlock");
        return;
    }
    const std::string part = PartId();
    const Users::User& user = Users::UserData::CurrentUser();
    // Entries are matched with RoughlyEquals, while TreasureList::GetUnlockCount compares exactly.
    const auto owned = [&](const std::vector<std::string>& parts) {
        return std::any_of(parts.begin(), parts.end(), [&](const std::string& entry) {
            return Utils::StringExtensions::RoughlyEquals(entry, part);
        });
    };
    isUnlocked = owned(user.UnlockedRobotParts) || owned(user.UnopenedRobotParts);
    if (isUnlocked) {
        OnTreasureItemAlreadyCollected.Invoke();
    }
}

void TreasureItem::Collect() {
    // This has to run before isUnlocked is set below, or this item would not count as missing.
    // With three enabled treasures and two unlocked, the third finds only itself and raises the
    // reward; collecting it again finds none missing and does not.
    std::vector<TreasureItem*> missing;
    for (TreasureItem* treasure : instances) {
        if (!treasure->isUnlocked) {
            missing.push_back(treasure);
        }
    }
    if (missing.size() == 1 && missing.front() == this) {
        OnReward().Invoke();
    }
    Users::User& user = Users::UserData::CurrentUser();
    // Tested before the new part is appended, because afterwards UnopenedRobotParts would not be
    // empty.
    if (user.UnopenedRobotParts.empty() && user.UnlockedRobotParts.size() == 3) {
        // The audio service keeps the delay, so the cheer comes even after the level is left.
        Utils::SoundGroupExtensions::PlaySoundGroup(FirstCollectedSound, DelayBeforePlayingVO);
    }
    // Keeps a second Collect, or one for a part already owned, from listing the part twice.
    if (!isUnlocked && ItemToUnlock) {
        user.UnopenedRobotParts.push_back(PartId());
    }
    // Set before the event, so a listener that leads to another Collect finds the part already
    // recorded.
    isUnlocked = true;
    OnCollected.Invoke();
    const int level = LevelManager::Instance().GetCurrentLevel();
    // The profile may have changed under a listener; read it again.
    Users::User& current = Users::UserData::CurrentUser();
    // The value only rises: finishing level 3 with 7 recorded leaves 7.
    if (level > current.LastLevelFinished) {
        current.LastLevelFinished = level;
    }
    // Saving comes last so that the new part, the level and changes made by listeners all go into
    // it.
    Users::UserData::SaveAllUsers();
}

void TreasureItem::ReparentTransform(engine::Transform& transform) {
    // Puts the transform beside the treasure instead of under it, so that something handed over
    // this way does not vanish with the treasure's own object.
    transform.SetParent(GetTransform().Parent());
}

void TreasureCollector::TreasureCollected(TreasureItem& treasure) {
    // Listeners are told before Collect runs, so they still see the profile without this part.
    OnTreasureCollected.Invoke(&treasure);
    treasure.Collect();
}

void TreasureCollector::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    const engine::physics2d::Body2D* body = other.AttachedBody();
    // A collider may sit on a child of its body, so the search starts at the body's object when
    // there is one and goes on through the parents.
    const engine::GameObject& holder =
        body != nullptr ? body->GetGameObject() : other.GetGameObject();
    if (TreasureItem* treasure = holder.GetComponentInParent<TreasureItem>()) {
        TreasureCollected(*treasure);
    }
}

void TreasureCollector::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    // Stricter than the trigger case: a collision without a body is ignored, and the item must be
    // on the body's own object.
    if (const engine::physics2d::Body2D* body = collision.Body()) {
        if (TreasureItem* treasure = body->GetGameObject().GetComponent<TreasureItem>()) {
            TreasureCollected(*treasure);
        }
    }
}

void TreasureDisplay::Start() {
    // LoadDisplay takes a snapshot of the enabled treasures, so the one-frame wait gives those
    // enabled in the same frame time to register.
    CallAfterFrames(1, [this] { LoadDisplay(); });
}

void TreasureDisplay::OnDisable() {
    slots.clear();
}

engine::GameObject* TreasureDisplay::MakeSlot(const engine::Ref<engine::GameObject>& prefab,
                                              const std::size_t index) {
    engine::Transform* holder = TreasureDisplayHolder.Get();
    const engine::GameObject* original = prefab.Get();
    if (holder == nullptr || original == nullptr) {
        return nullptr;
    }
    engine::GameObject& slot =
        engine::Instantiate(*original, *holder, engine::ParentMode::KeepLocal);
    slot.SetActive(true);
    // Puts the new slot at its treasure's place in the row; otherwise a filled slot would not take
    // the position of the empty one it replaces.
    slot.GetTransform().SetSiblingIndex(index);
    return &slot;
}

void TreasureDisplay::LoadDisplay() {
    engine::Transform* holder = TreasureDisplayHolder.Get();
    if (holder == nullptr) {
        Warning("No TreasureDisplayHolder to show the treasures in");
        return;
    }
    slots.clear();
    filled = 0;
    // The loop ends only when the child count reaches zero, so the children must be destroyed
    // immediately; deferred destruction would leave the count unchanged and the loop running.
    while (holder->ChildCount() > 0) {
        engine::DestroyImmediate(holder->GetChild(0).GetGameObject());
    }
    const std::vector<TreasureItem*> treasures = TreasureItem::Instances();
    // Sized once before the loop, so the references into slots stay valid and each index captured
    // below has its slot.
    slots.resize(treasures.size());
    for (std::size_t i = 0; i < treasures.size(); ++i) {
        Slot& slot = slots[i];
        slot.Treasure = engine::Ref<TreasureItem>(*treasures[i]);
        // Every treasure starts with an empty slot, even one the profile already owns, and counts
        // only once it is collected in this run of the display.
        slot.Shown = MakeSlot(EmptyTreasureDisplayPrefab, i);
        slot.Listening = treasures[i]->OnCollected.Subscribe([this, i] { Fill(i); });
    }
    holder->GetGameObject().SetActive(!treasures.empty());
}

void TreasureDisplay::Fill(const std::size_t index) {
    Slot& slot = slots.at(index);
    // A treasure touched twice (a trigger and a collision, or two of the robot's colliders)
    // fills its one slot once.
    if (slot.Filled) {
        return;
    }
    slot.Filled = true;
    if (engine::GameObject* empty = slot.Shown.Get()) {
        // The old slot must be gone before the new one is placed. For index 1 of three, slots 0
        // and 2 remain and the new one is moved between them.
        engine::DestroyImmediate(*empty);
    }
    slot.Shown = MakeSlot(FilledTreasureDisplayPrefab, index);
    ++filled;
    // Each slot adds to the count once, so with three treasures the event comes with the third,
    // whether or not a filled slot could be made.
    if (filled == static_cast<int>(slots.size())) {
        OnAllTreasuresCollected.Invoke();
    }
}

PIM_REFLECT(TreasureItem, "Pim.TreasureItem",
            .Base<Utils::CustomComponent>()
                .Field("ItemToUnlock", &TreasureItem::ItemToUnlock)
                .Field("OnCollected", &TreasureItem::OnCollected)
                .Field("OnTreasureItemAlreadyCollected",
                       &TreasureItem::OnTreasureItemAlreadyCollected)
                .Field("FirstCollectedSound", &TreasureItem::FirstCollectedSound)
                .Field("DelayBeforePlayingVO", &TreasureItem::DelayBeforePlayingVO)
                .Tooltip("seconds")
                .Method("Collect", &TreasureItem::Collect)
                .Method("ReparentTransform", &TreasureItem::ReparentTransform));

PIM_REFLECT(TreasureCollector, "Pim.TreasureCollector",
            .Base<Utils::CustomComponent>().Field("OnTreasureCollected",
                                                  &TreasureCollector::OnTreasureCollected));

// LoadDisplay is registered so that scene events can call it too; each call rebuilds the slots and
// starts the count again at zero.
PIM_REFLECT(TreasureDisplay, "Pim.TreasureDisplay",
            .Base<Utils::CustomComponent>()
                .Field("TreasureDisplayHolder", &TreasureDisplay::TreasureDisplayHolder)
                .Field("EmptyTreasureDisplayPrefab", &TreasureDisplay::EmptyTreasureDisplayPrefab)
                .Field("FilledTreasureDisplayPrefab", &TreasureDisplay::FilledTreasureDisplayPrefab)
                .Field("OnAllTreasuresCollected", &TreasureDisplay::OnAllTreasuresCollected)
                .Method("LoadDisplay", &TreasureDisplay::LoadDisplay));

}  // namespace Pim
