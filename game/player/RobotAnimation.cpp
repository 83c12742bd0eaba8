/*
 * Plays idle animations at random intervals by raising one animator bool for a frame, and lets
 * callers raise the assemble and stationary bools themselves. Enabling hashes the parameter names,
 * reapplies the layer and arms the timer; each update then either draws a delay, counts towards it
 * or fires. A negative playAt means that the next update must draw a new delay.
 */
#include "game/player/RobotAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/RandomUtils.h"

namespace Pim {

PIM_REFLECT(RobotAnimation, "Pim.RobotAnimation",
            .Base<Utils::CustomComponent>()
                .Field("AssembleTriggerName", &RobotAnimation::AssembleTriggerName)
                .Field("StationaryTriggerName", &RobotAnimation::StationaryTriggerName)
                .Field("AnimationTriggers", &RobotAnimation::AnimationTriggers)
                .Field("AnimateImmediately", &RobotAnimation::AnimateImmediately)
                .Field("DelayMean", &RobotAnimation::DelayMean)
                .Tooltip("seconds")
                .Field("DelayStdDev", &RobotAnimation::DelayStdDev)
                .Tooltip("seconds")
                .Method("SetLayer", &RobotAnimation::SetLayer)
                .Method("Assemble", &RobotAnimation::Assemble)
                .Method("Stationary", &RobotAnimation::Stationary)
                .Method("ResetStationary", &RobotAnimation::ResetStationary));

engine::Animator* RobotAnimation::Animator() {
    if (animator.Get() == nullptr) {
        animator = GetComponent<engine::Animator>();
    }
    return animator.Get();
}

// The layer is remembered even without an animator, so OnEnable can apply it later. A layer
// outside the loop's range leaves every weight it touches at 0.
void RobotAnimation::SetLayer(int layer) {
    currentLayer = layer;
    engine::Animator* controller = Animator();
    if (controller == nullptr) {
        return;
    }
    for (int index = 0; index < LAYER_COUNT && index < controller->LayerCount(); ++index) {
        controller->SetLayerWeight(index, index == layer ? 1.0F : 0.0F);
    }
}

// Clearing first keeps repeated enabling from adding duplicates. Names edited while enabled take
// effect at the next enable.
void RobotAnimation::TakeIds() {
    hashes.clear();
    for (const std::string& name : AnimationTriggers) {
        hashes.push_back(engine::StringToHash(name));
    }
    assembleHash = engine::StringToHash(AssembleTriggerName);
    stationaryHash = engine::StringToHash(StationaryTriggerName);
}

void RobotAnimation::Assemble() {
    engine::Animator* controller = Animator();
    if (controller == nullptr) {
        return;
    }
    // A hash of -1 counts as not taken yet, which covers calls made before OnEnable.
    if (assembleHash == -1) {
        TakeIds();
    }
    controller->SetBool(assembleHash, true);
    CallAfterFrames(1, [this] {
        // Fetched again because the animator may be gone a frame later.
        if (engine::Animator* later = Animator()) {
            later->SetBool(assembleHash, false);
        }
    });
}

void RobotAnimation::Stationary() {
    engine::Animator* controller = Animator();
    if (controller != nullptr && GetGameObject().ActiveInHierarchy()) {
        if (stationaryHash == -1) {
            TakeIds();
        }
        controller->SetBool(stationaryHash, true);
    }
}

// Unlike Stationary, this also works while the object is inactive.
void RobotAnimation::ResetStationary() {
    if (engine::Animator* controller = Animator()) {
        if (stationaryHash == -1) {
            TakeIds();
        }
        controller->SetBool(stationaryHash, false);
    }
}

void RobotAnimation::ClearIdleBools() {
    engine::Animator* controller = Animator();
    if (controller == nullptr || !controller->GetGameObject().ActiveInHierarchy()) {
        return;
    }
    for (const int id : hashes) {
        controller->SetBool(id, false);
    }
}

void RobotAnimation::OnEnable() {
    TakeIds();
    // Layer 0 counts as unset and becomes Happy.
    SetLayer(currentLayer == 0 ? static_cast<int>(RobotLayer::Happy) : currentLayer);
    ClearIdleBools();
    playAt = AnimateImmediately ? 0.0F : -1.0F;
}

void RobotAnimation::OnDisable() {
    ClearIdleBools();
    playAt = -1.0F;
}

void RobotAnimation::Update() {
    if (playAt < 0.0F) {
        playAt = RandomUtils::NormalizedRandom(DelayMean, DelayStdDev);
        elapsed = 0.0F;
    }
    elapsed += static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    // With a drawn delay of 2 seconds and steps of 0.5, elapsed reaches 2.0 on the fourth update
    // and fires on the fifth. A negative draw fires at once.
    if (!(playAt < elapsed)) {
        return;
    }
    // Reset before the early return, so a missing animator or empty list waits out a fresh delay.
    playAt = -1.0F;
    engine::Animator* controller = Animator();
    if (controller == nullptr || hashes.empty()) {
        return;
    }
    const auto pick = static_cast<std::size_t>(
        engine::Engine::Current().Random().Range(0, static_cast<int>(hashes.size())));
    controller->SetBool(hashes[pick], true);
    CallAfterFrames(1, [this] { ClearIdleBools(); });
}

}  // namespace Pim
