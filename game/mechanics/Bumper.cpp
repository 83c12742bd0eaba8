/*
 * Replaces a body's velocity outright when it first touches, rather than applying a force. All the
 * work happens in the one collision callback, and no state is kept between bumps.
 */
#include "game/mechanics/Bumper.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/ContactEvents.h"

namespace Pim {

void Bumper::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    engine::physics2d::Body2D* body = collision.Body();
    // The body is tested first because the layer test dereferences it, and the contact list must
    // not be empty for front() below.
    if (body == nullptr || collision.Contacts().empty() ||
        !Events::PassesLayerTest(Layers, &body->GetGameObject())) {
        return;
    }
    const engine::physics2d::ContactPoint2D& contact = collision.Contacts().front();
    const glm::vec2 away = body->Position() - contact.Point;
    // A body centred on its contact point has no side to go to: its contact normal is used.
    const glm::vec2 n = glm::length(away) > 1e-6F ? glm::normalize(away) : -contact.Normal;
    const glm::vec2 v = contact.RelativeVelocity;
    // For v = (3, -4) and n = (0, 1) the dot product is -4, so the mirror is (3, 4), and an
    // ExtraVelocity of 2 makes it (3, 6).
    const glm::vec2 mirrored = v - 2.0F * glm::dot(v, n) * n;
    glm::vec2 velocity = mirrored + ExtraVelocity * n;
    // A fast body is never slowed below its arrival speed by the cap: arriving head-on at 12 it
    // would leave at 14 and is scaled back to 12.
    const float cap = std::max(glm::length(v), MaxExtraVelocity);
    const float length = glm::length(velocity);
    if (length > cap) {
        velocity *= cap / length;
    }
    body->SetVelocity(velocity);
    OnBumped.Invoke();
}

PIM_REFLECT(Bumper, "Pim.Bumper",
            .Base<Utils::CustomComponent>()
                .Field("Layers", &Bumper::Layers)
                .Field("ExtraVelocity", &Bumper::ExtraVelocity)
                .Tooltip("metres per second")
                .Field("MaxExtraVelocity", &Bumper::MaxExtraVelocity)
                .Tooltip("metres per second")
                .Field("OnBumped", &Bumper::OnBumped));

}  // namespace Pim
