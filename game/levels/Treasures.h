#pragma once

// Treasures. A TreasureItem stands for one robot part (ItemToUnlock's object name is the part
// identifier). When it starts it checks whether the current profile owns the part already
// (among its unlocked or unopened parts, compared roughly: trimmed and lower-cased) and then
// raises OnTreasureItemAlreadyCollected. Collect:
//   1. when this is the last treasure of the scene the profile does not own yet, the process-wide
//      OnReward is raised;
//   2. on the child's very first treasure (no unopened parts and the three starter parts
//      unlocked) FirstCollectedSound plays DelayBeforePlayingVO seconds later, level left or not;
//   3. a part not owned yet is added to the profile's unopened parts;
//   4. it counts as owned and OnCollected is raised;
//   5. the current level is recorded as finished when it is past the last one finished, which is
//      only ever raised; every profile is saved.
// Touching an owned treasure again raises OnCollected and saves again, and adds nothing. Without
// ItemToUnlock it warns at the start and collecting adds no part.
//
// A TreasureCollector on the robot collects the treasure of what it meets: a trigger touching a
// collider whose body (or, without one, whose object) has a TreasureItem on it or above it, or a
// collision with a body that has one on its own object. It raises OnTreasureCollected first.
//
// A TreasureDisplay shows one slot per treasure of the scene under TreasureDisplayHolder, a copy
// of EmptyTreasureDisplayPrefab, and swaps a slot for a FilledTreasureDisplayPrefab copy the first
// time its treasure is collected in this visit; once every slot is filled it raises
// OnAllTreasuresCollected. Each treasure fills its slot once, however often it is touched. It
// builds the slots a frame after it starts, once every treasure has registered; with no treasures
// the holder is hidden.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class TreasureItem : public Utils::CustomComponent {
public:
    engine::Ref<engine::GameObject> ItemToUnlock;
    engine::EventHook<> OnCollected;
    engine::EventHook<> OnTreasureItemAlreadyCollected;
    std::string FirstCollectedSound = "vo_grattis";
    // Seconds.
    float DelayBeforePlayingVO = 1.5F;

    void Collect();
    // Gives `transform` this treasure's parent.
    void ReparentTransform(engine::Transform& transform);
    bool IsUnlocked() const { return isUnlocked; }
    // The part identifier, or empty without ItemToUnlock.
    std::string PartId() const;

    // Every enabled treasure, in the order they were enabled.
    static const std::vector<TreasureItem*>& Instances() { return instances; }
    // Raised when the last treasure of the scene not yet owned is collected.
    static engine::Event<>& OnReward();

    static void Reflect(engine::TypeBuilder<TreasureItem>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void CheckUnlocked();

    bool isUnlocked = false;
    static std::vector<TreasureItem*> instances;
};

class TreasureCollector : public Utils::CustomComponent {
public:
    engine::EventHook<TreasureItem*> OnTreasureCollected;

    void TreasureCollected(TreasureItem& treasure);

    static void Reflect(engine::TypeBuilder<TreasureCollector>& type);

protected:
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
};

class TreasureDisplay : public Utils::CustomComponent {
public:
    engine::Ref<engine::Transform> TreasureDisplayHolder;
    engine::Ref<engine::GameObject> EmptyTreasureDisplayPrefab;
    engine::Ref<engine::GameObject> FilledTreasureDisplayPrefab;
    engine::EventHook<> OnAllTreasuresCollected;

    void LoadDisplay();
    int FilledSlots() const { return filled; }

    static void Reflect(engine::TypeBuilder<TreasureDisplay>& type);

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct Slot {
        engine::Ref<TreasureItem> Treasure;
        engine::Ref<engine::GameObject> Shown;
        bool Filled = false;
        engine::Connection Listening;
    };

    void Fill(std::size_t index);
    engine::GameObject* MakeSlot(const engine::Ref<engine::GameObject>& prefab, std::size_t index);

    std::vector<Slot> slots;
    int filled = 0;
};

}  // namespace Pim
