/*
 * Carries out requests to start an interrupt and the work some interrupts do once they run.
 * Activate runs nothing itself: it passes the interrupt to its character, whose state machine
 * decides and later drives AIRoutine. The robot pair share one helper that differs in a single
 * flag, and level selection turns its own run into requests to other characters.
 */
#include "game/ai/AIInterrupt.h"

#include "engine/core/Find.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/FollowTumbo.h"

namespace Pim::AI {

PIM_REFLECT(AIInterrupt, "Pim.AI.AIInterrupt",
            .Base<AIBehaviour>()
                .Field("Enabled", &AIInterrupt::Enabled)
                .Field("CanInterruptSelf", &AIInterrupt::CanInterruptSelf)
                .Method("Activate", &AIInterrupt::Activate));
PIM_REFLECT(PointerInterrupt, "Pim.AI.PointerInterrupt", .Base<AIInterrupt>());
PIM_REFLECT(TalkInterrupt, "Pim.AI.TalkInterrupt", .Base<AIInterrupt>());
PIM_REFLECT(TransformInterrupt, "Pim.AI.TransformInterrupt",
            .Base<AIInterrupt>().Method("Activate", &TransformInterrupt::ActivateWith));
PIM_REFLECT(DisableRobotInterrupt, "Pim.AI.DisableRobotInterrupt", .Base<AIInterrupt>());
PIM_REFLECT(EnableRobotInterrupt, "Pim.AI.EnableRobotInterrupt", .Base<AIInterrupt>());
PIM_REFLECT(LevelSelectedInterrupt, "Pim.AI.LevelSelectedInterrupt", .Base<AIInterrupt>());

void AIInterrupt::Activate() {
    if (CharacterAI* character = Character()) {
        character->ActivateInterrupt(this);
    }
}

engine::Routine AIInterrupt::AIRoutine() {
    co_await engine::NextFrame{};
}

namespace {
void HandToAgent(CharacterAI* character, const bool agentOn) {
    if (character == nullptr) {
        return;
    }
    if (engine::nav::NavMeshAgent* agent = character->Agent()) {
        agent->SetEnabled(agentOn);
    }
    // The body is made kinematic for both values of agentOn, so forces do not move it whether the
    // agent is on or off.
    if (engine::physics3d::Rigidbody* body = character->Body()) {
        body->SetIsKinematic(true);
    }
}
}  // namespace

engine::Routine DisableRobotInterrupt::AIRoutine() {
    HandToAgent(Character(), false);
    co_return;
}

engine::Routine EnableRobotInterrupt::AIRoutine() {
    HandToAgent(Character(), true);
    co_return;
}

engine::Routine LevelSelectedInterrupt::AIRoutine() {
    CharacterAI* own = Character();
    // The result of each request is ignored, so a character that refuses carries on as it was.
    // Without a character of its own, this interrupt skips nobody.
    for (FollowTumbo* follow : engine::FindObjectsOfType<FollowTumbo>()) {
        CharacterAI* character = follow->Character();
        if (character != nullptr && character != own) {
            character->ActivateInterrupt(follow);
        }
    }
    co_return;
}

}  // namespace Pim::AI
