#pragma once

// ObjectDestroyer: destroys objects when a scene event fires (at the end of that frame).

#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
}

namespace Pim {

class ObjectDestroyer : public Utils::CustomComponent {
public:
    // Its own object.
    void DestroyObject();
    // The given object; a missing one is logged as a warning.
    void DestroyObject(engine::GameObject* object);

    static void Reflect(engine::TypeBuilder<ObjectDestroyer>& type);
};

}  // namespace Pim
