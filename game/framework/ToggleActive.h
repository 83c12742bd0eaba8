#pragma once

// ToggleActive: flips its own object's active flag when a scene event fires.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class ToggleActive : public engine::Component {
public:
    void ToggleObjectActive();

    static void Reflect(engine::TypeBuilder<ToggleActive>& type);
};

}  // namespace Pim::Utils
