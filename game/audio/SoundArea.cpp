/*
 * Keeps a child transform at the spot of an area nearest to the listener and switches a sound on
 * and off by the distance between them. The child is moved before the distance is measured and the
 * sound started, so both use this step's position.
 */
#include "game/audio/SoundArea.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Audio {

PIM_REFLECT(SoundArea, "Pim.Audio.SoundArea",
            .Base<Utils::CustomComponent>()
                .Field("MinDistanceToActivate", &SoundArea::MinDistanceToActivate)
                .Field("Strength", &SoundArea::Strength)
                .Field("Sound", &SoundArea::Sound));

void SoundArea::FixedUpdate() {
    const engine::Transform* ear = listener.Find();
    if (ear == nullptr) {
        Warning("No audio listener in scene");
        return;
    }
    if (soundSource.Get() == nullptr) {
        engine::GameObject& made = engine::GameObject::Create("Sound", GetTransform());
        soundSource = engine::Ref<engine::Transform>(made.GetTransform());
    }
    engine::Transform& source = *soundSource;
    if (box.Get() == nullptr) {
        box = GetComponent<engine::physics2d::BoxCollider2D>();
    }
    // Without a collider this stays zero and the child sits at the object's origin.
    glm::vec3 local{0.0F};
    // Clamping happens in the object's own space, where the box is aligned with the axes even if
    // the object is rotated. For a centred box of size (4, 2), a listener at (5, 0.5) gives (2,
    // 0.5).
    const glm::vec3 heardAt = GetTransform().InverseTransformPoint(ear->Position());
    if (const engine::physics2d::BoxCollider2D* area = box.Get()) {
        const glm::vec2 low = area->Offset() - area->Size() * 0.5F;
        const glm::vec2 high = area->Offset() + area->Size() * 0.5F;
        local = {glm::clamp(heardAt.x, low.x, high.x), glm::clamp(heardAt.y, low.y, high.y),
                 heardAt.z};
    }
    source.SetPosition(GetTransform().TransformPoint(local));
    const glm::vec3 apart = source.Position() - ear->Position();
    // Compares squares to avoid a root: 20 metres becomes 400.
    const bool near = glm::dot(apart, apart) <= MinDistanceToActivate * MinDistanceToActivate;
    // Play is asked only while the clip is silent, so a clip that ends nearby starts again on a
    // later step, and a changed Strength waits for that start.
    if (near && !Sound.IsPlaying()) {
        Sound.Play3D(source, Strength);
    } else if (!near && Sound.IsPlaying()) {
        Sound.Stop();
    }
}

void SoundArea::OnDisable() {
    Sound.Stop();
}

}  // namespace Pim::Audio
