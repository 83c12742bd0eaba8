/*
 * Moves the component's transform a little closer to a goal point on each fixed update, with a
 * velocity that carries over from one step to the next. Awake has to run first, because the
 * position it saves is the goal whenever Target is empty.
 */
#include "game/camera/SmoothFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void SmoothFollow::Awake() {
    originalPosition = GetTransform().Position();
}

void SmoothFollow::FixedUpdate() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 current = transform.Position();
    const engine::Transform* target = Target.Get();
    glm::vec3 goal = target != nullptr ? target->TransformPoint(Offset) : originalPosition;
    // An axis that is off takes the current coordinate as its goal, leaving no distance to cover
    // there. With the default flags, a goal of (4, 6, 10) seen from (0, 5, 2) becomes (4, 6, 2).
    goal = {X ? goal.x : current.x, Y ? goal.y : current.y, Z ? goal.z : current.z};
    const auto step = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    transform.SetPosition(engine::math::SmoothDamp(current, goal, velocity, SmoothTime, step));
}

void SmoothFollow::Reflect(engine::TypeBuilder<SmoothFollow>& type) {
    type.Name("Pim.SmoothFollow")
        .Field("Target", &SmoothFollow::Target)
        .Field("Offset", &SmoothFollow::Offset)
        .Tooltip("in the target's own space")
        .Field("SmoothTime", &SmoothFollow::SmoothTime)
        .Tooltip("seconds")
        .Field("X", &SmoothFollow::X)
        .Field("Y", &SmoothFollow::Y)
        .Field("Z", &SmoothFollow::Z);
}

}  // namespace Pim
