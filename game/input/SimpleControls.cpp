/*
 * Moves and turns a transform once per frame from the vector that another component has smoothed.
 */
#include "game/input/SimpleControls.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"

namespace Pim {

void SimpleControls::Update() {
    if (!Input) {
        return;
    }
    const glm::vec2 s = Input->GetSmoothed();
    const glm::vec3 m(s.x, 0.0F, s.y);
    const auto seconds = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    engine::Transform& transform = GetTransform();
    // At Speed 2, a full push along one axis moves the object 0.04 units in a frame of 0.02 s.
    transform.SetPosition(transform.Position() + m * Speed * seconds);
    // A zero vector gives no direction to look along, so at rest the last facing is kept.
    if (glm::length(m) > 0.0001F) {
        transform.SetRotation(engine::math::LookRotation(m, engine::math::AXIS_UP));
    }
}

PIM_REFLECT(SimpleControls, "Pim.SimpleControls",
            .Field("Speed", &SimpleControls::Speed).Field("Input", &SimpleControls::Input));

}  // namespace Pim
