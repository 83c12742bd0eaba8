#pragma once

// Behaviours that only pass time: DoNothingForever (ends only by a cancel or an interrupt) and
// WaitBehaviour (a state object that is a number waits that many seconds; otherwise a normal
// draw of mean WaitTimeMean and deviation WaitTimeStdDev, a negative draw waiting none).

#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class DoNothingForever : public AIBehaviour {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(DoNothingForever);
};

class WaitBehaviour : public AIBehaviour {
public:
    // Seconds.
    float WaitTimeMean = 1.0F;
    float WaitTimeStdDev = 0.0F;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(WaitBehaviour);
};

}  // namespace Pim::AI
