/*
 * Waits for a scheduled time, then plays a clip at a random fixed point and strength. Draw serves
 * the interval, both coordinates and the strength alike, so a range with equal or reversed ends
 * takes no random number.
 */
#include "game/audio/RandomAreaSound.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {
namespace {

// `range.x` when it is not below `range.y`, else a draw between them.
float Draw(glm::vec2 range) {
    if (range.x >= range.y) {
        return range.x;
    }
    return engine::Engine::Current().Random().Range(range.x, range.y);
}

}  // namespace

PIM_REFLECT(RandomAreaSound, "Pim.Audio.RandomAreaSound",
            .Base<Utils::CustomComponent>()
                .Field("StrengthRange", &RandomAreaSound::StrengthRange)
                .Field("MinInterval", &RandomAreaSound::MinInterval)
                .Tooltip("seconds")
                .Field("MaxInterval", &RandomAreaSound::MaxInterval)
                .Tooltip("seconds")
                .Field("Sound", &RandomAreaSound::Sound));

void RandomAreaSound::OnDisable() {
    Sound.Stop();
}

void RandomAreaSound::Update() {
    const double now = engine::Engine::Current().Time().Time();
    if (!(now > nextPlay)) {
        return;
    }
    // Counted from now and not from the missed time, so a long frame gives one late sound instead
    // of a burst.
    nextPlay = now + Draw({MinInterval, MaxInterval});
    // Tried again at each due sound while no collider is held. Until one is found the point is the
    // object's own origin.
    if (box.Get() == nullptr) {
        box = GetComponent<engine::physics2d::BoxCollider2D>();
    }
    glm::vec2 local{0.0F, 0.0F};
    if (const engine::physics2d::BoxCollider2D* area = box.Get()) {
        // An offset of (1, 0) and a size of (4, 2) give x from -1 to 3 and y from -1 to 1.
        const glm::vec2 low = area->Offset() - area->Size() * 0.5F;
        const glm::vec2 high = area->Offset() + area->Size() * 0.5F;
        local = {Draw({low.x, high.x}), Draw({low.y, high.y})};
    }
    const glm::vec3 point = GetTransform().TransformPoint({local.x, local.y, 0.0F});
    Sound.Play3D(point, Draw(StrengthRange));
}

}  // namespace Pim::Audio
