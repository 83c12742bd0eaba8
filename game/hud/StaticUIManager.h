#pragma once

// StaticUIManager: the level's treasure icons, one lit per treasure the child owns. When enabled it
// switches every icon off and listens to the collecting (OnCollected) and the already-owned report
// (OnTreasureItemAlreadyCollected) of every treasure of the scene; treasures that register later
// are listened to from its start, when it counts once too. UpdateTreasure switches icon i on for
// i below the number of the level's treasures owned, the others off, so three icons show a level
// of three treasures as the count of those still hidden falls, and a level of one treasure lights
// one icon once it is found. A treasure counts once heard of, even after it has switched itself
// off. The icons sit on a canvas drawn by the current character camera.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
}

namespace Pim {

class TreasureItem;

class StaticUIManager : public Utils::CustomComponent {
public:
    std::vector<engine::Ref<engine::GameObject>> Treasure;

    void UpdateTreasure();

    PIM_REFLECTABLE(StaticUIManager);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Listen();

    std::vector<engine::Ref<TreasureItem>> heard;
    std::vector<engine::Connection> connections;
};

}  // namespace Pim
