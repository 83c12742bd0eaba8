#pragma once

// Behaviours that walk the character with its navigation agent (CharacterAI::Agent). Each ends
// at once, doing nothing, when the character has no agent.
//
//   FollowTransform  follows Follow, or the target transform, for ever: walks while more than
//                    StopFollowDistance of path is left, rests until the followed object is
//                    StartFollowDistance away again. With nothing to follow it warns "Nothing to
//                    follow" and ends.
//   MoveToTransform  first puts a character that is off the mesh on the nearest mesh point, then
//                    walks to the target transform (or Target) until within Tolerance of path.
//                    With neither it cancels back to the default state.
//   Ramble           walks to a random mesh point within Distance (none near: ends at once).
//   FlockMove        goes forward a random distance (a number handed in, else Distance, with
//                    deviation DistanceStdDev), steering away from the other characters and from
//                    the colliders of WallLayers.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace engine::physics3d {
class Collider;
}

namespace Pim::AI {

class FollowTransform : public AIBehaviour {
public:
    engine::Ref<engine::Transform> Follow;
    float StartFollowDistance = 1.0F;
    float StopFollowDistance = 0.5F;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(FollowTransform);
};

class MoveToTransform : public AIBehaviour {
public:
    float Tolerance = 2.0F;
    engine::Ref<engine::Transform> Target;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(MoveToTransform);
};

class Ramble : public AIBehaviour {
public:
    float Distance = 1.0F;
    float Tolerance = 0.25F;

    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(Ramble);
};

class FlockMove : public AIBehaviour {
public:
    std::uint32_t WallLayers = 0;
    float Distance = 1.0F;
    float DistanceStdDev = 0.25F;
    float Tolerance = 0.25F;

    void Initialize() override;
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(FlockMove);

private:
    std::vector<engine::Ref<engine::physics3d::Collider>> walls;
};

// Walks the character's agent to `point` (the agent turning the character) and waits frame by
// frame while more than `tolerance` of path is left. Ends at once when no path reaches it.
engine::Routine WalkTo(engine::Ref<CharacterAI> character, glm::vec3 point, float tolerance);

}  // namespace Pim::AI
