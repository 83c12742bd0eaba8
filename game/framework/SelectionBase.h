#pragma once

// SelectionBase: marks the object that authoring tools select when a child of it is picked.
// No behaviour.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SelectionBase : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<SelectionBase>& type);
};

}  // namespace Pim::Utils
