#pragma once

// CharacterTrails: speed trails behind a fast robot. From Start, once per physics step:
//   1. idle: when the body above it (found on first use) moves at VelocityThreshold or faster, a
//      copy of the TrailsPrefab template is made as a child at this object's position;
//      otherwise it cools down;
//   2. trailing: the trail rides along while the speed holds; when it drops, the trail is left
//      where it is (its world pose kept), destroyed Lifetime seconds later, and it cools down;
//   3. cool-down: WaitBetweenTrails seconds, then idle again.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/physics2d/Body2D.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CharacterTrails : public Utils::CustomComponent {
public:
    // Template name of the trail.
    std::string TrailsPrefab;
    // Seconds a left trail lives on.
    float Lifetime = 1.0F;
    // Seconds between trails.
    float WaitBetweenTrails = 1.0F;
    // Metres per second.
    float VelocityThreshold = 1.0F;

    // The trail riding along now, or null.
    engine::GameObject* CurrentTrail() const { return trail.Get(); }

    static void Reflect(engine::TypeBuilder<CharacterTrails>& type);

protected:
    void Start() override;

private:
    engine::Routine Trails();
    float Speed();

    engine::Ref<engine::physics2d::Body2D> body;
    engine::Ref<engine::GameObject> trail;
};

}  // namespace Pim
