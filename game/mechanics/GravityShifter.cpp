/*
 * Turns the accelerometer reading into a gravity vector for the current world on each fixed step,
 * keeping no state between steps.
 */
#include "game/mechanics/GravityShifter.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

void GravityShifter::FixedUpdate() {
    engine::physics2d::PhysicsWorld2D* world = engine::physics2d::PhysicsWorld2D::Current();
    if (world == nullptr || !engine::input::Input::HasCurrent()) {
        return;
    }
    const glm::vec3 a = engine::input::Input::Current().Acceleration();
    // The negated comparison also catches a NaN length, before normalize could divide by it.
    if (!(glm::length(a) > 0.001F)) {
        return;
    }
    const glm::vec3 u = glm::normalize(a);
    const glm::vec2 flat{u.x, u.y};
    const float across = glm::length(flat);
    if (!(across > 1e-6F)) {
        world->SetGravity({0.0F, 0.0F});
        return;
    }
    // For u = (0.6, 0, -0.8) and magnitude 9.81, the pull is 9.81 x 0.2 = 1.962 along +x.
    world->SetGravity(GravityMagnitude * (1.0F - std::abs(u.z)) * (flat / across));
}

PIM_REFLECT(GravityShifter, "Pim.GravityShifter",
            .Field("GravityMagnitude", &GravityShifter::GravityMagnitude)
                .Tooltip("metres per second squared"));

}  // namespace Pim
