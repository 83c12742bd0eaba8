#pragma once

// RobotAnimation: the moods, idle animations and poses of a robot model's animation controller
// (the Animator on the same object).
//
// SetLayer(n) gives mood layer n weight 1 and the other layers of 0..6 weight 0. When enabled it
// applies the current layer (Happy when it is None), clears the idle bools and, with
// AnimateImmediately, plays the first idle animation as soon as its timer passes 0; disabling
// clears them again. Each frame without a drawn delay one is drawn from a normal distribution
// (DelayMean, DelayStdDev seconds) and the timer starts at 0; once the timer passes the delay,
// one idle bool, chosen uniformly, is set for one frame. The timer starts at -1 when the
// component is made, so an immediate first animation comes a second after the first enable.
//
// The bools are set through their parameter ids, taken from the names when it is enabled.
//
// A robot model hands it the mood of each part it receives (IRobotAnimation). Assemble sets the
// assemble bool for one frame; Stationary sets the stationary bool while the
// object is active, ResetStationary clears it.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotAnimationLayer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class RobotAnimation : public Utils::CustomComponent, public IRobotAnimation {
public:
    static constexpr int LAYER_COUNT = 7;

    std::string AssembleTriggerName = "mekko_assemble";
    std::string StationaryTriggerName = "mekko_stationary";
    // Bool parameters of the idle animations.
    std::vector<std::string> AnimationTriggers;
    bool AnimateImmediately = false;
    // Seconds.
    float DelayMean = 45.0F;
    float DelayStdDev = 15.0F;

    engine::Animator* Animator();
    int CurrentLayer() const { return currentLayer; }

    void SetLayer(int layer) override;
    void Assemble() override;
    void Stationary() override;
    void ResetStationary() override;

    static void Reflect(engine::TypeBuilder<RobotAnimation>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ClearIdleBools();
    // The parameter ids of the idle bools (taken when enabled) and of the two poses.
    void TakeIds();

    int currentLayer = 0;
    std::vector<int> hashes;
    int assembleHash = -1;
    int stationaryHash = -1;
    float elapsed = -1.0F;
    float playAt = -1.0F;
    engine::Ref<engine::Animator> animator;
};

}  // namespace Pim
