/*
 * Registers the two test components under the type names that scene text uses, and builds the JSON
 * of a trigger object whose event list holds one call.
 */
#include "tests/game/robot/SceneTrigger.h"

#include "engine/reflect/TypeBuilder.h"

namespace Pim::Robots::testing {

PIM_REFLECT(SceneTrigger, "Test.SceneTrigger",
            .Base<Utils::CustomComponent>().Field("OnFire", &SceneTrigger::OnFire));

PIM_REFLECT(CallCounter, "Test.CallCounter",
            .Base<Utils::CustomComponent>().Method("Call", &CallCounter::Call));

std::string TriggerObject(const std::string& name, const std::string& target,
                          const std::string& component, const std::string& method,
                          const std::string& argument) {
    // The argument goes in unquoted, so a string argument must bring its own quotes. Nothing is
    // escaped.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Test.SceneTrigger",
        "OnFire": [{"Target": {"ref": ")" +
           target + R"("}, "Component": ")" + component + R"(", "Method": ")" + method + "\"" +
           (argument.empty() ? "" : R"(, "Argument": )" + argument) + "}]}]}";
}

}  // namespace Pim::Robots::testing
