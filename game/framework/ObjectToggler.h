#pragma once

// ObjectToggler: flips another object's own active flag when a scene event fires.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Pim::Utils {

class ObjectToggler : public engine::Component {
public:
    // A missing object is ignored.
    void ToggleObject(engine::GameObject* object);

    static void Reflect(engine::TypeBuilder<ObjectToggler>& type);
};

}  // namespace Pim::Utils
