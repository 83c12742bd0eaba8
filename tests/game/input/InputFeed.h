#pragma once

// An input service installed as the current one for a test's lifetime.

#include "engine/input/Input.h"

namespace Pim::Inputs::testing {

class CurrentInput {
public:
    CurrentInput() { engine::input::Input::SetCurrent(&input); }
    ~CurrentInput() { engine::input::Input::SetCurrent(nullptr); }
    CurrentInput(const CurrentInput&) = delete;
    CurrentInput& operator=(const CurrentInput&) = delete;

    engine::input::Input* operator->() { return &input; }
    engine::input::Input& operator*() { return input; }

private:
    engine::input::Input input;
};

}  // namespace Pim::Inputs::testing
