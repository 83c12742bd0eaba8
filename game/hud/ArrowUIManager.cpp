/*
 * Drives a HUD bubble whose frame holds an arrow or a smiley, fed by events of the treasures and
 * the player and by a per-frame look at the time since the last hide. Update first lets Listen
 * pick up newly woken objects, then turns a visible arrow or asks for a hidden one once the delay
 * has run out. ShowArrowUI and HideArrowUI read the frame's active flag as the state of the bubble
 * and return early when it already fits. Only HideArrowUI writes t, so the delay counts from a
 * hide that really closed the frame.
 */
#include "game/hud/ArrowUIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/camera/SmoothFollow.h"
#include "game/framework/ArrayExtensions.h"
#include "game/hud/HudCanvas.h"
#include "game/levels/Treasures.h"
#include "game/player/PlayerController.h"

namespace Pim {
namespace {

float ArrowGameTime() {
    return static_cast<float>(engine::Engine::Current().Time().Time());
}

glm::vec3 TrackedPoint(const TreasureItem& treasure) {
    const engine::Transform& root = treasure.GetTransform().Root();
    return root.GetGameObject().CompareTag("TreasureTarget") ? root.Position()
                                                             : treasure.GetTransform().Position();
}

// Without a current player there is no place to play at, so the clip is skipped.
void PlayAtPlayer(Audio::SoundClip& clip) {
    if (PlayerController* player = PlayerController::CurrentPlayer()) {
        clip.Play3D(player->GetTransform(), 1.0F);
    }
}

}  // namespace

void ArrowUIManager::OnEnable() {
    Listen();
    Hud::ShowWithCharacterCamera(*this);
    // If the scene left the frame active, this hide also starts the delay from the moment of
    // enabling; an inactive frame leaves t as it was.
    HideArrowUI();
}

void ArrowUIManager::OnDisable() {
    for (engine::Connection& connection : connections) {
        connection.Disconnect();
    }
    connections.clear();
    // Forgotten together with the connections: if these were kept, Listen would take the same
    // treasures and player for known after the next enable and would not subscribe again.
    heard.clear();
    heardPlayer = {};
    HideArrowUI();
}

// Can run each frame because heard and heardPlayer remember what is subscribed. Without that
// check, a treasure present for 60 frames would call HideArrowUI 60 times when collected.
void ArrowUIManager::Listen() {
    for (TreasureItem* treasure : TreasureItem::Instances()) {
        const bool known = std::any_of(heard.begin(), heard.end(), [treasure](const auto& held) {
            return held.Get() == treasure;
        });
        if (!known) {
            heard.emplace_back(*treasure);
            connections.push_back(treasure->OnCollected.Subscribe([this] { HideArrowUI(); }));
        }
    }
    PlayerController* player = PlayerController::CurrentPlayer();
    if (player == nullptr || heardPlayer.Get() == player) {
        return;
    }
    heardPlayer = engine::Ref<PlayerController>(*player);
    connections.push_back(player->OnArrowUITriggerEnter.Subscribe([this] { ShowArrowUI(); }));
    connections.push_back(player->OnSmileyUITriggerEnter.Subscribe([this] { ShowRandomSmiley(); }));
    // The follower is optional. Setting its target here, with the subscriptions, also covers a
    // robot that wakes late.
    if (auto* follower = GetComponent<SmoothFollow>()) {
        follower->Target = engine::Ref<engine::Transform>(player->GetTransform());
    }
}

// Measures the time since the last hide, not the time shown, and compares strictly: after a hide
// at 100 s with a delay of 40 s it is false at 140 s and true just after.
bool ArrowUIManager::ShownLongEnough() const {
    // Before the first hide t is the largest float, and no time has passed since.
    return t != std::numeric_limits<float>::max() && ArrowGameTime() - t > ArrowUIShowDelay;
}

void ArrowUIManager::Update() {
    // The level's robot and treasures may wake after the HUD, which comes first in the scene.
    Listen();
    engine::GameObject* arrow = ArrowPivot.Get();
    // While a smiley is up the arrow is inactive, so control may reach the second branch;
    // ShowArrowUI then returns at once because the frame is active, and the smiley stays.
    if (arrow != nullptr && arrow->ActiveInHierarchy()) {
        PointArrow(*arrow);
    } else if (!TreasureItem::Instances().empty() && ShownLongEnough()) {
        ShowArrowUI();
    }
}

void ArrowUIManager::PointArrow(engine::GameObject& arrow) {
    const PlayerController* player = PlayerController::CurrentPlayer();
    const glm::vec3 robot =
        player != nullptr ? player->GetTransform().Position() : arrow.GetTransform().Position();
    const TreasureItem* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const TreasureItem* treasure : TreasureItem::Instances()) {
        const glm::vec3 point = TrackedPoint(*treasure);
        const float distance = std::hypot(point.x - robot.x, point.y - robot.y);
        if (distance < best) {
            best = distance;
            nearest = treasure;
        }
    }
    // With no treasure listed the arrow keeps its last rotation.
    if (nearest == nullptr) {
        return;
    }
    // The nearest treasure is chosen from the robot, but the angle is taken from the arrow's own
    // position, where the picture is drawn. From (0, 0) to (3, 3) atan2 gives 45 degrees, to (-2,
    // 0) it gives 180.
    const glm::vec3 from = arrow.GetTransform().Position();
    const glm::vec3 to = TrackedPoint(*nearest);
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    arrow.GetTransform().SetRotation(glm::angleAxis(angle, glm::vec3(0.0F, 0.0F, 1.0F)));
}

void ArrowUIManager::ShowArrowUI() {
    engine::GameObject* frame = ArrowUIFrame.Get();
    if (frame != nullptr && frame->ActiveSelf()) {
        return;
    }
    if (engine::GameObject* arrow = ArrowPivot.Get()) {
        arrow->SetActive(true);
    }
    // Cleared before the frame opens, since a smiley left active would appear beside the arrow.
    for (const engine::Ref<engine::GameObject>& smiley : Smileys) {
        if (engine::GameObject* shown = smiley.Get()) {
            shown->SetActive(false);
        }
    }
    if (frame != nullptr) {
        frame->SetActive(true);
    }
    PlayAtPlayer(ShowArrowSound);
}

void ArrowUIManager::HideArrowUI() {
    engine::GameObject* frame = ArrowUIFrame.Get();
    if (frame == nullptr || !frame->ActiveSelf()) {
        return;
    }
    frame->SetActive(false);
    if (engine::GameObject* arrow = ArrowPivot.Get()) {
        arrow->SetActive(false);
    }
    // Reached only when an open frame was closed, so collecting treasures while the bubble is
    // hidden does not push the arrow's return further away.
    t = ArrowGameTime();
}

void ArrowUIManager::ShowRandomSmiley() {
    if (Smileys.empty()) {
        Warning("No smileys to show");
        return;
    }
    engine::Ref<engine::GameObject> smiley = Utils::ArrayExtensions::RandomElement(Smileys);
    if (engine::GameObject* shown = smiley.Get()) {
        shown->SetActive(true);
    }
    if (engine::GameObject* arrow = ArrowPivot.Get()) {
        arrow->SetActive(false);
    }
    if (engine::GameObject* frame = ArrowUIFrame.Get()) {
        frame->SetActive(true);
    }
    PlayAtPlayer(ShowSmileySound);
    // The lambda keeps its own copy of the reference, so it switches off the smiley picked here,
    // and looks it up again because the object may be gone by then.
    CallAfter(SmileyShowTime, [this, smiley] {
        if (engine::GameObject* shown = smiley.Get()) {
            shown->SetActive(false);
        }
        // With a delay of 40 and SmileyShowTime 3, a hide at 100 s and a smiley at 130 s lead here
        // at 133 s: 33 s is too short, so the bubble hides and t becomes 133. With the smiley at
        // 138 s the check sees 41 s, and the arrow returns in the frame that is still open.
        if (ShownLongEnough()) {
            if (engine::GameObject* arrow = ArrowPivot.Get()) {
                arrow->SetActive(true);
            }
        } else {
            HideArrowUI();
        }
    });
}

void ArrowUIManager::Reflect(engine::TypeBuilder<ArrowUIManager>& type) {
    type.Name("Pim.ArrowUIManager")
        .Base<Utils::CustomComponent>()
        .Field("ArrowUIFrame", &ArrowUIManager::ArrowUIFrame)
        .Field("ArrowPivot", &ArrowUIManager::ArrowPivot)
        .Field("ArrowUIShowDelay", &ArrowUIManager::ArrowUIShowDelay)
        .Tooltip("seconds")
        .Field("Smileys", &ArrowUIManager::Smileys)
        .Field("ShowSmileySound", &ArrowUIManager::ShowSmileySound)
        .Field("ShowArrowSound", &ArrowUIManager::ShowArrowSound)
        .Field("SmileyShowTime", &ArrowUIManager::SmileyShowTime)
        .Tooltip("seconds")
        .Method("ShowArrowUI", &ArrowUIManager::ShowArrowUI)
        .Method("ShowRandomSmiley", &ArrowUIManager::ShowRandomSmiley)
        .Method("HideArrowUI", &ArrowUIManager::HideArrowUI);
}

}  // namespace Pim
