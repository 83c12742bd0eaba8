#pragma once

// SmoothFollow: trails a target outside the levels. Each physics step the goal is Target's
// transform of Offset (the offset in the target's own space), or the position the follower woke
// at when there is no target; each axis whose flag is off keeps the follower's own coordinate;
// the follower is smoothed towards the goal over SmoothTime.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class SmoothFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> Target;
    // In the target's own space.
    glm::vec3 Offset{0.0F, 5.0F, 10.0F};
    // Seconds.
    float SmoothTime = 0.3F;
    // The axes that follow.
    bool X = true;
    bool Y = true;
    bool Z = false;

    static void Reflect(engine::TypeBuilder<SmoothFollow>& type);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    glm::vec3 velocity{0.0F};
    glm::vec3 originalPosition{0.0F};
};

}  // namespace Pim
