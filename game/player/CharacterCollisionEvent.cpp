/*
 * Decides whether a bump of a given impact and layer concerns this component, and if so spawns
 * templates and plays sounds at the contact point. Callers ask Answers first, because InvokeEvent
 * checks only the throttle.
 */
#include "game/player/CharacterCollisionEvent.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/SoundGroupExtensions.h"

namespace Pim {

PIM_REFLECT(CharacterCollisionEvent::ThrottleSettings,
            "Pim.CharacterCollisionEvent.ThrottleSettings",
            .Field("UseThrottle", &CharacterCollisionEvent::ThrottleSettings::UseThrottle)
                .Field("MaxFires", &CharacterCollisionEvent::ThrottleSettings::MaxFires)
                .Field("InTimePeriod", &CharacterCollisionEvent::ThrottleSettings::InTimePeriod)
                .Tooltip("seconds"));

PIM_REFLECT(CharacterCollisionEvent, "Pim.CharacterCollisionEvent",
            .Base<Utils::CustomComponent>()
                .Field("Throttle", &CharacterCollisionEvent::Throttle)
                .Field("Range", &CharacterCollisionEvent::Range)
                .Field("CollisionLayers", &CharacterCollisionEvent::CollisionLayers)
                .Field("Prefabs", &CharacterCollisionEvent::Prefabs)
                .Field("ImpactToVolume", &CharacterCollisionEvent::ImpactToVolume)
                .Field("SoundGroups", &CharacterCollisionEvent::SoundGroups));

bool CharacterCollisionEvent::Answers(float impact, int layer) const {
    // The layer is a bit number: layer 3 tests 1 << 3 = 8, which a mask of 10 contains. It must
    // lie within 0..31, and the unsigned 1 keeps the shift valid for layer 31.
    const bool onLayer = (CollisionLayers & (1U << static_cast<unsigned>(layer))) != 0U;
    return onLayer && Range.x <= impact && impact <= Range.y;
}

void CharacterCollisionEvent::InvokeEvent(float impact, glm::vec2 point, glm::vec2 normal) {
    if (Throttle.UseThrottle) {
        const float now = static_cast<float>(engine::Engine::Current().Time().Time());
        // Sliding window, oldest firing in front. With MaxFires 2 and a period of 1 second,
        // firings at 0 and 0.4 block one at 0.8; at 1.2 the first has expired and the event fires
        // again. A blocked call is not recorded, so it does not lengthen the wait.
        while (!invocations.empty() && now - invocations.front() > Throttle.InTimePeriod) {
            invocations.pop_front();
        }
        if (static_cast<int>(invocations.size()) >= Throttle.MaxFires) {
            return;
        }
        invocations.push_back(now);
    }
    // The contact is 2D, so the depth comes from this object.
    const glm::vec3 source{point.x, point.y, GetTransform().Position().z};
    const glm::vec3 look{normal.x, normal.y, 0.0F};
    // A zero normal gives no direction to look in, so the identity rotation stands in for it.
    const glm::quat facing = glm::length(look) > 0.0F ? engine::math::LookRotation(look)
                                                      : glm::quat(1.0F, 0.0F, 0.0F, 0.0F);
    for (const std::string& name : Prefabs) {
        engine::InstantiateTemplate(name, source, facing);
    }
    const float volume = ImpactToVolume.Evaluate(impact);
    for (const std::string& group : SoundGroups) {
        Utils::SoundGroupExtensions::PlaySoundGroup3DAtPosition(group, source, volume);
    }
}

}  // namespace Pim
