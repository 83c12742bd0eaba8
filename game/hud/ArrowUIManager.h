#pragma once

// ArrowUIManager: a bubble above the robot that holds an arrow pointing to the nearest treasure,
// or for a while a smiley.
//
// When enabled it hides the bubble on every treasure's collecting, shows the arrow when the
// current player enters an "ArrowUITrigger" area and a smiley when it enters a "SmileyUITrigger"
// area; its follower (a SmoothFollow on the same object) trails the player's robot; the bubble is
// hidden. Treasures and a player that wake later are listened to from the next frame. Disabling
// removes those listeners and hides the bubble.
//
// Each frame, while the arrow is shown, it turns about z so that its picture (drawn pointing
// along its local +x) points in the x-y plane from the arrow to the nearest treasure: the tracked
// point of a treasure is its root's position when the root is tagged "TreasureTarget", else its
// own, measured from the robot in x and y; the first listed wins a tie. While the bubble is
// hidden, and some treasure is left, the arrow shows by itself ArrowUIShowDelay seconds after the
// last hide. Before the first hide the time of the last hide reads as never, so the arrow waits
// for one.
//
// ShowRandomSmiley shows one smiley, picked uniformly, for SmileyShowTime seconds; then the arrow
// comes back when the last hide was more than ArrowUIShowDelay ago, else the bubble hides.

#include <limits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
}

namespace Pim {

class PlayerController;
class TreasureItem;

class ArrowUIManager : public Utils::CustomComponent {
public:
    engine::Ref<engine::GameObject> ArrowUIFrame;
    engine::Ref<engine::GameObject> ArrowPivot;
    // Seconds after the last hide before the arrow shows by itself.
    float ArrowUIShowDelay = 40.0F;
    std::vector<engine::Ref<engine::GameObject>> Smileys;
    // Played at the player's robot.
    Audio::SoundClip ShowSmileySound;
    Audio::SoundClip ShowArrowSound;
    // Seconds a smiley stays.
    float SmileyShowTime = 3.0F;

    void ShowArrowUI();
    void ShowRandomSmiley();
    void HideArrowUI();
    // Game time of the last hide; the largest float before the first.
    float LastHideTime() const { return t; }

    PIM_REFLECTABLE(ArrowUIManager);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Listens to the treasures and the current player not heard yet.
    void Listen();
    void PointArrow(engine::GameObject& arrow);
    bool ShownLongEnough() const;

    float t = std::numeric_limits<float>::max();
    std::vector<engine::Ref<TreasureItem>> heard;
    engine::Ref<PlayerController> heardPlayer;
    std::vector<engine::Connection> connections;
};

}  // namespace Pim
