#pragma once

// Bumper: bounces bodies back. When a collision with a body on a layer in Layers begins, the
// body's velocity v at the first contact is mirrored about the contact normal n (pointing from
// the contact to the body's position), ExtraVelocity is added along n, and the result is held to
// a length of at most max(|v|, MaxExtraVelocity); then OnBumped is raised. Layers starts empty:
// a bumper bounces nothing until the scene says what.

#include <cstdint>

#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Bumper : public Utils::CustomComponent {
public:
    std::uint32_t Layers = 0;
    // Metres per second.
    float ExtraVelocity = 2.0F;
    float MaxExtraVelocity = 10.0F;
    engine::EventHook<> OnBumped;

    static void Reflect(engine::TypeBuilder<Bumper>& type);

protected:
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
};

}  // namespace Pim
