#pragma once

// CharacterCollisionEvent: one answer to the robot's bumps, fired by CharacterCollision for the
// impacts in its Range (0..1, bounds included) against colliders on its CollisionLayers.
//
// InvokeEvent(impact, point, normal):
//   1. with Throttle.UseThrottle, firings older than InTimePeriod seconds are forgotten, and
//      with MaxFires or more left nothing happens; otherwise this firing is remembered;
//   2. the source is the contact point at this component's own depth (z);
//   3. a copy of each template in Prefabs is made at the source, looking along the normal;
//   4. each sound group in SoundGroups plays once at the source at ImpactToVolume(impact).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CharacterCollisionEvent : public Utils::CustomComponent {
public:
    // At most MaxFires firings within any InTimePeriod seconds, when UseThrottle is set.
    struct ThrottleSettings {
        PIM_REFLECTABLE(ThrottleSettings);
        bool UseThrottle = false;
        int MaxFires = 1;
        float InTimePeriod = 1.0F;
    };

    ThrottleSettings Throttle;
    // The impacts (min, max) this event answers.
    glm::vec2 Range{0.0F, 1.0F};
    std::uint32_t CollisionLayers = engine::physics2d::ALL_LAYERS;
    // Names of the effect templates made at the contact.
    std::vector<std::string> Prefabs;
    engine::AnimationCurve ImpactToVolume = engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    std::vector<std::string> SoundGroups;

    // Whether this event answers an impact against a collider on `layer`.
    bool Answers(float impact, int layer) const;
    void InvokeEvent(float impact, glm::vec2 point, glm::vec2 normal);

    static void Reflect(engine::TypeBuilder<CharacterCollisionEvent>& type);

private:
    // Physics-clock times of recent firings.
    std::deque<float> invocations;
};

}  // namespace Pim
