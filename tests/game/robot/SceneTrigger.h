#pragma once
// Test.SceneTrigger: a scene object whose "OnFire" event list the test fires by hand, standing in
// for whatever the game's content wires to the robot components (buttons, triggers, timelines).

#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Robots::testing {

class SceneTrigger : public Utils::CustomComponent {
public:
    engine::EventHook<> OnFire;
    void Fire() { OnFire.Invoke(); }
    PIM_REFLECTABLE(SceneTrigger);
};

// Test.CallCounter: counts the calls scene events make of "Call".
class CallCounter : public Utils::CustomComponent {
public:
    int Calls = 0;
    void Call() { ++Calls; }
    PIM_REFLECTABLE(CallCounter);
};

// Scene text of a trigger named `name` that calls `method` of `component` on the object at
// `target`, with an optional constant argument (JSON text).
std::string TriggerObject(const std::string& name, const std::string& target,
                          const std::string& component, const std::string& method,
                          const std::string& argument = "");

}  // namespace Pim::Robots::testing
