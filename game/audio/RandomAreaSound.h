#pragma once

// RandomAreaSound: chirps at random points of an area. Each frame, once game time is past the
// next play time, Sound plays at a point drawn uniformly in the object's BoxCollider2D (in the
// object's own space, turned into the world) at a strength drawn from StrengthRange, and the
// next play comes MinInterval to MaxInterval seconds later. A range whose low end is not below
// its high end gives the low end. The first sound plays on the first frame.

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Audio {

class RandomAreaSound : public Utils::CustomComponent {
public:
    glm::vec2 StrengthRange{0.0F, 1.0F};
    // Seconds.
    float MinInterval = 1.0F;
    float MaxInterval = 3.0F;
    SoundClip Sound;

    static void Reflect(engine::TypeBuilder<RandomAreaSound>& type);

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Game time of the next sound.
    double nextPlay = -1.0;
    engine::Ref<engine::physics2d::BoxCollider2D> box;
};

}  // namespace Pim::Audio
