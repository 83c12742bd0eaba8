/*
 * Hands the behaviour classes to the type registry in a single call. A new behaviour needs both
 * its header included above and its name in the list, since the template arguments must be
 * declared types.
 */
#include "game/ai/behaviours/BehaviourTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ai/behaviours/AnimationBehaviours.h"
#include "game/ai/behaviours/EventBehaviour.h"
#include "game/ai/behaviours/LiftRobotBehaviour.h"
#include "game/ai/behaviours/RobotPhysicsBehaviours.h"
#include "game/ai/behaviours/Talk.h"
#include "game/ai/behaviours/TargetBehaviours.h"
#include "game/ai/behaviours/TurnBehaviours.h"
#include "game/ai/behaviours/WaitBehaviours.h"
#include "game/ai/behaviours/WalkBehaviours.h"

namespace Pim::AI {

void RegisterBehaviourTypes(engine::TypeRegistry& types) {
    // SyncPoint and the interrupt classes are not part of this list, so this call does not
    // register them.
    types.Register<DoNothingForever, WaitBehaviour, EventBehaviour, TriggerAnimationBehaviour,
                   TumboStunned, TargetRobot, TargetTag, SelectCamera, SelectRandomString, Talk,
                   FollowTransform, MoveToTransform, Ramble, FlockMove, LookAt, LookInDirection,
                   TurnOffRobotPhysics, TurnOnRobotPhysics, WaitUntilStationary,
                   LiftRobotBehaviour>();
}

}  // namespace Pim::AI
