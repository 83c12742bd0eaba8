#pragma once

// BuddyUIManager: the buddy's projected panel, with its reload and load buttons. It grows out of
// the projector (ProjectionParticles) towards the camera when the robot enters a "BuddyUITrigger"
// area, and when the last treasure of the level is found; it shrinks back when closed.
//
// When enabled it listens to the current player's buddy areas (animated show) and to the
// treasures' reward (below); makes the first child of the character camera's transform the target
// of both followers, which keep the shown panel in front of the camera; sets its own scale to zero.
//
// The panel is hidden (scale 0, progress 0), growing or shrinking (a routine runs), or shown
// (progress 1). Showing a shown panel, or hiding a hidden one (x scale within 0.001 of zero), does
// nothing. An animated move starts the projector and its sound, switches both followers off and
// each frame steps the progress by frame time / Duration, scales the panel by (CurveX, CurveY, 1)
// of it and places it along CurvePosition of it from the projector to the followers' goal; shown,
// the followers take over; hidden, the projector stops. A curve left empty is the straight line.
// Without a buddy in the level (no LaggedFollow) there is nothing to grow out of: the panel shows
// and hides at once instead.
//
// The reward (the last treasure found): the child's input is switched off, clicks outside stop
// closing the panel, and it shows. Closing it then (the close button, or code) raises
// RewardPanelClosed, which the scene wires to its reward animation, and gives the input back. With
// no buddy to project it, the panel shows at once and the input stays on, so the child is never
// left without controls.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
class Transform;
namespace particles {
class ParticleSystem;
}
}  // namespace engine

namespace Pim {

class PlayerController;
class SmoothFollow;

class BuddyUIManager : public Utils::CustomComponent {
public:
    engine::Ref<engine::GameObject> BuddyUI;
    engine::Ref<SmoothFollow> FollowerXY;
    engine::Ref<SmoothFollow> FollowerZ;
    // Seconds of one grow or shrink.
    float Duration = 0.5F;
    std::optional<engine::AnimationCurve> CurveX;
    std::optional<engine::AnimationCurve> CurveY;
    std::optional<engine::AnimationCurve> CurvePosition;
    // Played at the projector.
    Audio::SoundClip ShowUISound;
    Audio::SoundClip HideUISound;
    engine::Ref<engine::particles::ParticleSystem> ProjectionParticles;
    // A reward panel was closed: the scene's reward animation starts.
    engine::EventHook<> RewardPanelClosed;

    void ShowBuddyUI() { ShowBuddyUI(false); }
    void ShowBuddyUI(bool instant);
    void HideBuddyUI(bool instant);
    void ClickedOutsideUI();
    void ClickedCloseButton();
    void ReloadCurrentScene();
    void LoadScene(std::string name);
    void LoadSceneUp(std::string name);

    // 0 hidden, 1 shown.
    float Progress() const { return normAnimTime; }
    bool IsAnimating() const { return animating; }
    bool AllowsOutsideClickToClose() const { return allowOutsideClickToClose; }

    PIM_REFLECTABLE(BuddyUIManager);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ListenToPlayer();
    void Reward();
    void StopAnimation();
    void SetFollowers(bool on);
    void SetPlayerInput(bool on);
    engine::Routine Projection(bool forwards);

    engine::RoutineHandle anim;
    bool animating = false;
    float normAnimTime = 0.0F;
    engine::Ref<engine::Transform> followerTarget;
    // Where content put the panel: a panel with no followers (one on a screen canvas, whose
    // places are pixels, not the world's metres) grows and shrinks there instead of flying.
    glm::vec3 restLocalPosition{0.0F};
    bool restKnown = false;
    bool allowOutsideClickToClose = true;
    engine::Ref<PlayerController> heardPlayer;
    std::vector<engine::Connection> connections;
};

}  // namespace Pim
