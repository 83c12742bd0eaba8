#pragma once

// ParticleSystemSetRotation: keeps the particles of the system beside it upright on the screen
// while Target rolls. Each frame every live particle's rotation becomes minus Target's angle
// about z, in degrees. Without a Target or a particle system it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class ParticleSystemSetRotation : public engine::Component {
public:
    engine::Ref<engine::Transform> Target;

    static void Reflect(engine::TypeBuilder<ParticleSystemSetRotation>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::particles::ParticleSystem> system;
};

}  // namespace Pim
