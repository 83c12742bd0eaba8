/*
 * Holds small level components that work independently of one another. Those with code act once
 * when started or enabled, or whenever their reflected property is read or set, and they store
 * nothing beyond their reflected fields. A missing template or body is logged and the action
 * skipped, while a missing collider transform passes silently.
 */
#include "game/mechanics/LevelBlocks.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

void StartingLocation::Start() {
    // glm's quaternion constructor takes w first, so this is no rotation: the character takes the
    // marker's position but not its turn.
    engine::GameObject* character = engine::InstantiateTemplate(
        CharacterPrefab, GetTransform().Position(), glm::quat(1, 0, 0, 0));
    if (character == nullptr) {
        engine::Log::Warning("[" + std::string(ObjectName()) +
                                 ":Pim.StartingLocation] No character template '" +
                                 CharacterPrefab + "' to place",
                             &GetGameObject());
        return;
    }
    engine::Destroy(GetGameObject());
}

void SetCenterOfMass::OnEnable() {
    engine::physics2d::Body2D* body = Body.Get();
    if (body == nullptr) {
        // The body found is not written back to Body, so the search runs again at each enabling
        // while Body is unset.
        body = GetGameObject().GetComponentInParent<engine::physics2d::Body2D>();
    }
    if (body == nullptr) {
        engine::Log::Warning("[" + std::string(ObjectName()) +
                                 ":Pim.SetCenterOfMass] No Body to set the centre of mass of",
                             &GetGameObject());
        return;
    }
    const engine::Transform& centre = CenterOfMass ? *CenterOfMass : GetTransform();
    // The centre is given in the body's local space: for an unrotated, unscaled body at (2, 1) and
    // a marker at (2, 0.5) it is (0, -0.5). If the marker moves later, the centre stays until the
    // next enabling.
    const glm::vec3 local = body->GetTransform().InverseTransformPoint(centre.Position());
    body->SetCenterOfMass({local.x, local.y});
}

float GroundCollider::GroundColliderOffset() const {
    const engine::Transform* collider = ColliderTransform.Get();
    // A result of 0 can mean a missing transform as well as a real height of 0.
    return collider != nullptr ? collider->LocalPosition().y : 0.0F;
}

void GroundCollider::SetGroundColliderOffset(const float height) {
    if (engine::Transform* collider = ColliderTransform.Get()) {
        // Reads the whole position first so that x and z are kept.
        glm::vec3 position = collider->LocalPosition();
        position.y = height;
        collider->SetLocalPosition(position);
    }
}

PIM_REFLECT(StartingLocation, "Pim.StartingLocation",
            .Field("CharacterPrefab", &StartingLocation::CharacterPrefab));

PIM_REFLECT(
    SetCenterOfMass, "Pim.SetCenterOfMass",
    .Field("Body", &SetCenterOfMass::Body).Field("CenterOfMass", &SetCenterOfMass::CenterOfMass));

PIM_REFLECT(GroundCollider, "Pim.GroundCollider",
            .Field("ColliderTransform", &GroundCollider::ColliderTransform)
                .Property("GroundColliderOffset", &GroundCollider::GroundColliderOffset,
                          &GroundCollider::SetGroundColliderOffset));

PIM_REFLECT(PlayField, "Pim.PlayField", );

}  // namespace Pim
