/*
 * Shows how many of the level's treasures are owned by lighting that many icons from the front of
 * the row. Listen gathers treasures and subscribes to them, their events lead back to
 * UpdateTreasure, and that recounts from scratch instead of adding one, so a repeated event does
 * no harm.
 */
#include "game/hud/StaticUIManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/hud/HudCanvas.h"
#include "game/levels/Treasures.h"

namespace Pim {

void StaticUIManager::OnEnable() {
    for (const engine::Ref<engine::GameObject>& icon : Treasure) {
        if (engine::GameObject* shown = icon.Get()) {
            shown->SetActive(false);
        }
    }
    Listen();
    Hud::ShowWithCharacterCamera(*this);
}

void StaticUIManager::Start() {
    Listen();
    UpdateTreasure();
}

void StaticUIManager::OnDisable() {
    // The callbacks hold a bare this, so they are cut here. Emptying heard as well lets the next
    // enable subscribe afresh; otherwise Listen would take each treasure as known and skip it.
    for (engine::Connection& connection : connections) {
        connection.Disconnect();
    }
    connections.clear();
    heard.clear();
}

void StaticUIManager::Listen() {
    for (TreasureItem* treasure : TreasureItem::Instances()) {
        // Makes Listen repeatable: every UpdateTreasure calls it, and without this test each call
        // would add two more subscriptions per treasure.
        const bool known = std::any_of(heard.begin(), heard.end(), [treasure](const auto& held) {
            return held.Get() == treasure;
        });
        if (known) {
            continue;
        }
        heard.emplace_back(*treasure);
        connections.push_back(treasure->OnCollected.Subscribe([this] { UpdateTreasure(); }));
        connections.push_back(
            treasure->OnTreasureItemAlreadyCollected.Subscribe([this] { UpdateTreasure(); }));
    }
}

void StaticUIManager::UpdateTreasure() {
    // Counted over the treasures heard, not the live list: a collected treasure may switch
    // itself off, and so leave that list, before this hears of it.
    Listen();
    const auto owned = static_cast<std::size_t>(std::count_if(
        heard.begin(), heard.end(),
        [](const engine::Ref<TreasureItem>& item) { return item && item->IsUnlocked(); }));
    // With 2 owned and 3 icons, 0 and 1 go on and 2 goes off.
    for (std::size_t i = 0; i < Treasure.size(); ++i) {
        if (engine::GameObject* icon = Treasure[i].Get()) {
            icon->SetActive(i < owned);
        }
    }
}

void StaticUIManager::Reflect(engine::TypeBuilder<StaticUIManager>& type) {
    type.Name("Pim.StaticUIManager")
        .Base<Utils::CustomComponent>()
        .Field("Treasure", &StaticUIManager::Treasure)
        .Method("UpdateTreasure", &StaticUIManager::UpdateTreasure);
}

}  // namespace Pim
