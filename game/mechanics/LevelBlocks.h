#pragma once

// Small building blocks of levels.
//
// StartingLocation: when it starts, puts a copy of the template CharacterPrefab (named as the
// template) at its own position and removes its own object. An unknown template is reported and
// the marker stays.
//
// SetCenterOfMass: when enabled, moves Body's centre of mass to where CenterOfMass stands (by
// default the body in its parents and its own transform).
//
// GroundCollider: GroundColliderOffset is the local height of ColliderTransform; setting it moves
// that object up or down.
//
// PlayField marks the object that holds the play area.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class StartingLocation : public engine::Component {
public:
    std::string CharacterPrefab;

    static void Reflect(engine::TypeBuilder<StartingLocation>& type);

protected:
    void Start() override;
};

class SetCenterOfMass : public engine::Component {
public:
    engine::Ref<engine::physics2d::Body2D> Body;
    engine::Ref<engine::Transform> CenterOfMass;

    static void Reflect(engine::TypeBuilder<SetCenterOfMass>& type);

protected:
    void OnEnable() override;
};

class GroundCollider : public engine::Component {
public:
    engine::Ref<engine::Transform> ColliderTransform;

    float GroundColliderOffset() const;
    void SetGroundColliderOffset(float height);

    static void Reflect(engine::TypeBuilder<GroundCollider>& type);
};

class PlayField : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<PlayField>& type);
};

}  // namespace Pim
