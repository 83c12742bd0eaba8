#pragma once

// Behaviours that turn the character on the spot at its agent's AngularSpeed (degrees per
// second; 120 without an agent), with the agent's own turning switched off meanwhile.
//
//   LookAt           faces the target: a transform or a point handed in (the speaker of a talk
//                    arrives as a transform), else a random direction; ends within Tolerance
//                    degrees. The agent's turning stays off; the walks switch it on again.
//   LookInDirection  takes on the rotation of the target transform, or of Target; with neither
//                    it logs "LookInDirection needs a transform to specify direction!" and
//                    cancels. Ends one frame after coming within Tolerance, the agent turning
//                    again.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class LookAt : public AIBehaviour {
public:
    // Degrees.
    float Tolerance = 2.0F;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(LookAt);
};

class LookInDirection : public AIBehaviour {
public:
    // Degrees.
    float Tolerance = 2.0F;
    engine::Ref<engine::Transform> Target;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(LookInDirection);
};

}  // namespace Pim::AI
