/*
 * Shows one object of a chain at a time and steps to the next as knocks arrive. currentLevel, the
 * index into BrokenLevels, ties it together: Start resets it, OnImpact raises it by one, and
 * AlignStages reads it to know whose pose the hidden stages must copy. Nothing here lowers it
 * again apart from Start. Empty entries in the list are tolerated throughout.
 */
#include "game/mechanics/Breakable.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/ContactEvents.h"
#include "game/mechanics/GameClock.h"

namespace Pim {

float Breakable::Impact(const engine::physics2d::ContactPoint2D& contact) {
    return Events::Collision2DEvent::Impact(contact);
}

void Breakable::Start() {
    currentLevel = 0;
    for (std::size_t i = 0; i < BrokenLevels.size(); ++i) {
        if (engine::GameObject* stage = BrokenLevels[i].Get()) {
            stage->SetActive(i == 0);
        }
    }
}

// Runs from both Update and FixedUpdate, so the hidden stages are current whichever of the two
// precedes a knock. With an empty list or an empty current entry there is no pose to copy, and the
// others stay where they are.
void Breakable::AlignStages() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(BrokenLevels.size())) {
        return;
    }
    const engine::GameObject* active = BrokenLevels[static_cast<std::size_t>(currentLevel)].Get();
    if (active == nullptr) {
        return;
    }
    const engine::Transform& pose = active->GetTransform();
    for (const engine::Ref<engine::GameObject>& stage : BrokenLevels) {
        if (stage && stage.Get() != active) {
            // The values are local, so stages line up in the world when they share a parent.
            stage->GetTransform().SetLocalPositionAndRotation(pose.LocalPosition(),
                                                              pose.LocalRotation());
        }
    }
}

void Breakable::Update() {
    AlignStages();
}

void Breakable::FixedUpdate() {
    AlignStages();
}

void Breakable::OnImpact(const float impact) {
    const double now = GameNow();
    // The starting value of -1000 lets a knock at time 0 through with the default delay. After one
    // counted at 10.0 with a delay of 1, a knock at 11.0 is still dropped and one at 11.1 counts.
    if (!(now - lastImpact > static_cast<double>(MinDelayBetweenImpacts))) {
        return;
    }
    lastImpact = now;
    const int last = static_cast<int>(BrokenLevels.size()) - 1;
    // An empty list gives last = -1, so this also returns before BrokenLevels is indexed below.
    if (impact < ImpactRequired || currentLevel >= last) {
        return;
    }
    if (engine::GameObject* stage = BrokenLevels[static_cast<std::size_t>(currentLevel)].Get()) {
        stage->SetActive(false);
    }
    // Raised before the events, so listeners that read CurrentLevel see the new stage. With three
    // stages the first break goes 0 to 1 and raises one event; the second goes 1 to 2 and raises
    // both.
    ++currentLevel;
    if (engine::GameObject* stage = BrokenLevels[static_cast<std::size_t>(currentLevel)].Get()) {
        stage->SetActive(true);
    }
    OnBreakLevelIncreased.Invoke();
    if (currentLevel == last) {
        OnFinalBreak.Invoke();
    }
}

PIM_REFLECT(Breakable, "Pim.Breakable",
            .Base<Utils::CustomComponent>()
                .Field("BrokenLevels", &Breakable::BrokenLevels)
                .Field("ImpactRequired", &Breakable::ImpactRequired)
                .Field("MinDelayBetweenImpacts", &Breakable::MinDelayBetweenImpacts)
                .Tooltip("seconds")
                .Field("OnBreakLevelIncreased", &Breakable::OnBreakLevelIncreased)
                .Field("OnFinalBreak", &Breakable::OnFinalBreak)
                .Method("OnImpact", &Breakable::OnImpact));

}  // namespace Pim
