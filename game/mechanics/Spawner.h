#pragma once

// Spawner: puts an object at SpawnPoint when a scene event asks (SpawnObject). It makes a new
// copy of ObjectToSpawn each time and destroys the copy it made before; in Teleport mode it moves
// ObjectToSpawn itself there instead. The object is activated, becomes a child of the spawner
// (keeping its local layout) at SpawnPoint's world position and rotation, OnSpawn (and Common) are
// raised, and with InitialVelocityMagnitude of at least 0.001 its body is sent off along
// InitialDirection (the spawner's local space) at that speed. Without an object to spawn it
// reports it and does nothing.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Spawner : public engine::Component {
public:
    engine::Ref<engine::Transform> SpawnPoint;
    engine::Ref<engine::GameObject> ObjectToSpawn;
    bool Teleport = false;
    // Metres per second.
    float InitialVelocityMagnitude = 0.0F;
    glm::vec2 InitialDirection{0.0F, -1.0F};
    engine::EventHook<> OnSpawn;
    engine::EventHook<> OnSpawnCommon;

    void SpawnObject();
    engine::GameObject* CurrentSpawn() const { return currentSpawn.Get(); }

    static void Reflect(engine::TypeBuilder<Spawner>& type);

private:
    engine::Ref<engine::GameObject> currentSpawn;
};

}  // namespace Pim
