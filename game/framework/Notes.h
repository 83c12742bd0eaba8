#pragma once

// Notes: a designer's note on a scene object. No behaviour.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class Notes : public engine::Component {
public:
    std::string Note;

    static void Reflect(engine::TypeBuilder<Notes>& type);
};

}  // namespace Pim::Utils
