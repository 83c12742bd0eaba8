#pragma once

// TimedEvent: raises OnTimerActivated, then OnTimerActivatedCommon, every ActivateEvery seconds
// of game time, checked each frame: it fires at the first frame at least ActivateEvery after the
// period began. With RestartAutomatically the next period begins at that frame; without it the
// timer fires once and stops until StartTimerIfNecessary or RestartTimer starts it again.
//
// Enabling it starts the timer with StartTimerOnEnable and stops it otherwise.

#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Events {

class TimedEvent : public Utils::CustomComponent {
public:
    bool StartTimerOnEnable = true;
    bool RestartAutomatically = true;
    // Seconds.
    float ActivateEvery = 10.0F;
    engine::EventHook<> OnTimerActivated;
    engine::EventHook<> OnTimerActivatedCommon;

    // Starts the timer only when it is stopped.
    void StartTimerIfNecessary();
    // Starts a new period now, whatever the state.
    void RestartTimer();
    bool IsRunning() const { return lastActivated >= 0.0; }

    static void Reflect(engine::TypeBuilder<TimedEvent>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Game time the period began, seconds; -1 while stopped.
    double lastActivated = -1.0;
};

}  // namespace Pim::Events
