#pragma once

// DisableOnWebGL: makes sure its own object is active when it wakes. The game has no browser
// build, so there is nothing to disable.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class DisableOnWebGL : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<DisableOnWebGL>& type);

protected:
    void Awake() override;
};

}  // namespace Pim::Utils
