#pragma once

// An input service installed as the current one for a test's lifetime.

#include "engine/input/Input.h"

namespace Pim::Inputs::testing {

class CurrentInput {
public:
    CurrentInput() = default;
    CurrentInput(const CurrentInput&) = delete;
    CurrentInput& operator=(const CurrentInput&) = delete;

    engine::input::Input* operator->() { return &input; }
    engine::input::Input& operator*() { return input; }

private:
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
};

}  // namespace Pim::Inputs::testing
