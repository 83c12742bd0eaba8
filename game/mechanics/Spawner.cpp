/*
 * Places one object on request, either a fresh copy or the original itself, and remembers it as
 * the current spawn. SpawnObject chooses the object, activates it, parents and positions it,
 * raises the events and last sets its velocity. That order lets listeners find the object already
 * in place, and lets the launch velocity override one they set.
 */
#include "game/mechanics/Spawner.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Body2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

void Spawner::SpawnObject() {
    engine::GameObject* original = ObjectToSpawn.Get();
    if (original == nullptr) {
        engine::Log::Warning(
            "[" + std::string(ObjectName()) + ":Pim.Spawner] No ObjectToSpawn to spawn",
            &GetGameObject());
        return;
    }
    engine::GameObject* spawned = original;
    if (!Teleport) {
        // After a spawn in Teleport mode currentSpawn is the original itself, so it is excluded
        // here: destroying it would leave nothing to copy.
        if (engine::GameObject* previous = currentSpawn.Get();
            previous != nullptr && previous != original) {
            // Out of the world at once: destroying waits for the end of the frame, and the new
            // copy would meanwhile be pushed off the old one.
            previous->SetActive(false);
            engine::Destroy(*previous);
        }
        spawned = &engine::Instantiate(*original);
    }
    // Stored before the events are raised, so a listener that calls CurrentSpawn gets the new
    // object.
    currentSpawn = engine::Ref<engine::GameObject>(*spawned);
    spawned->SetActive(true);
    engine::Transform& transform = spawned->GetTransform();
    // Parenting comes before the world position and rotation are set, since keeping the local
    // layout under a new parent would move an object already placed.
    transform.SetParent(&GetTransform(), engine::ParentMode::KeepLocal);
    // Without a SpawnPoint the spawner's own transform is used.
    const engine::Transform& point = SpawnPoint ? *SpawnPoint : GetTransform();
    transform.SetPosition(point.Position());
    transform.SetRotation(point.Rotation());
    OnSpawn.Invoke();
    OnSpawnCommon.Invoke();
    if (InitialVelocityMagnitude >= 0.001F) {
        if (auto* body = spawned->GetComponent<engine::physics2d::Body2D>()) {
            // On a spawner turned 90 degrees counter-clockwise, the default direction (0, -1)
            // becomes (1, 0).
            const glm::vec3 direction =
                GetTransform().TransformDirection({InitialDirection.x, InitialDirection.y, 0.0F});
            body->SetVelocity(InitialVelocityMagnitude * glm::vec2(direction.x, direction.y));
        }
    }
}

PIM_REFLECT(Spawner, "Pim.Spawner",
            .Field("SpawnPoint", &Spawner::SpawnPoint)
                .Field("ObjectToSpawn", &Spawner::ObjectToSpawn)
                .Field("Teleport", &Spawner::Teleport)
                .Field("InitialVelocityMagnitude", &Spawner::InitialVelocityMagnitude)
                .Tooltip("metres per second")
                .Field("InitialDirection", &Spawner::InitialDirection)
                .Field("OnSpawn", &Spawner::OnSpawn)
                .Field("OnSpawnCommon", &Spawner::OnSpawnCommon)
                .Method("SpawnObject", &Spawner::SpawnObject));

}  // namespace Pim
