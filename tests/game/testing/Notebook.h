#pragma once

// A component that writes down what the scene's events tell it, for tests that wire a
// component's EventHooks in scene text: {"Target": {"ref": "Notebook"}, "Component":
// "Test.Notebook", "Method": "Note", "Argument": "..."}. Register it before loading.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Testing {

class Notebook : public engine::Component {
public:
    std::vector<std::string> Notes;
    void Note(std::string text) { Notes.push_back(std::move(text)); }
    PIM_REFLECTABLE(Notebook);
};

inline void Notebook::Reflect(engine::TypeBuilder<Notebook>& type) {
    type.Name("Test.Notebook").Method("Note", &Notebook::Note);
}

}  // namespace Pim::Testing
