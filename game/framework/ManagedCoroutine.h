#pragma once

// ManagedCoroutine: one routine on an owner component that the owner can ask about and stop.
//
// Start runs an outer routine on the owner whose first step sets IsRunning, asks the factory for
// the routine to run and runs it nested, so IsRunning is true as soon as Start returns (unless
// the routine finished within its first step) and turns false in the frame pass that ends it.
// Stop ends both and clears IsRunning.
//
// Disabling or destroying the owner ends the routines without a word, and IsRunning stays true:
// make a new ManagedCoroutine once the owner is enabled again. An owner that cannot run routines
// (not active and enabled) runs nothing; the engine logs that, and IsRunning stays false.
//
// Copies share one state: they watch and stop the same run.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"

namespace Pim::Utils {

class ManagedCoroutine {
public:
    using Factory = std::function<engine::Routine()>;

    ManagedCoroutine(engine::Component& owner, Factory factory);

    bool IsRunning() const { return state->IsRunning; }

    // Does nothing while running.
    void Start();
    // Does nothing while not running; an owner that no longer exists is no failure.
    void Stop();

private:
    struct State {
        bool IsRunning = false;
        engine::RoutineHandle Runner;  // the outer routine
    };
    static engine::Routine Watch(std::shared_ptr<State> state, Factory factory);

    engine::Ref<engine::Component> runningBehaviour;
    Factory enumerator;
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Pim::Utils
