#include "game/mechanics/TimedEvent.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/GameClock.h"

namespace Pim::Events {
void TimedEvent::OnEnable() {
    lastActivated = StartTimerOnEnable ? GameNow() : -1.0;
}

void TimedEvent::StartTimerIfNecessary() {
    if (!IsRunning()) {
        RestartTimer();
    }
}

void TimedEvent::RestartTimer() {
    lastActivated = GameNow();
}

void TimedEvent::Update() {
    if (!IsRunning()) {
        return;
    }
    const double now = GameNow();
    // A clock summed from frame times lands a hair short of a period it has reached (five
    // frames of 0.02 s are not quite 0.1 s), so a microsecond is given.
    if (now - lastActivated + 1e-6 < static_cast<double>(ActivateEvery)) {
        return;
    }
    // A timer that does not restart fires once: firing on every later frame would flood its
    // listeners.
    lastActivated = RestartAutomatically ? now : -1.0;
    OnTimerActivated.Invoke();
    OnTimerActivatedCommon.Invoke();
}

PIM_REFLECT(TimedEvent, "Pim.Events.TimedEvent",
            .Base<Utils::CustomComponent>()
                .Field("StartTimerOnEnable", &TimedEvent::StartTimerOnEnable)
                .Field("RestartAutomatically", &TimedEvent::RestartAutomatically)
                .Field("ActivateEvery", &TimedEvent::ActivateEvery)
                .Tooltip("seconds")
                .Field("OnTimerActivated", &TimedEvent::OnTimerActivated)
                .Field("OnTimerActivatedCommon", &TimedEvent::OnTimerActivatedCommon)
                .Method("StartTimerIfNecessary", &TimedEvent::StartTimerIfNecessary)
                .Method("RestartTimer", &TimedEvent::RestartTimer));

}  // namespace Pim::Events
