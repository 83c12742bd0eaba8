/*
 * Turns the character by a limited step per frame towards a goal rotation that is fixed before the
 * loop starts, so a target that moves meanwhile isn't tracked. Both routines first stop the agent
 * from turning the character, since it would otherwise work against them. LookAt compares headings
 * in the horizontal plane and leaves the agent's turning off; LookInDirection compares whole
 * rotations and switches it on again when done.
 */
#include "game/ai/behaviours/TurnBehaviours.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(LookAt, "Pim.AI.LookAt", .Base<AIBehaviour>().Field("Tolerance", &LookAt::Tolerance));
PIM_REFLECT(LookInDirection, "Pim.AI.LookInDirection",
            .Base<AIBehaviour>()
                .Field("Tolerance", &LookInDirection::Tolerance)
                .Field("Target", &LookInDirection::Target));

namespace {
// Degrees per second when the character has no agent to say.
constexpr float DEFAULT_TURN_SPEED = 120.0F;

// Read anew for each step, so a change to the agent's speed shows during the turn.
float TurnSpeed(CharacterAI& character) {
    engine::nav::NavMeshAgent* agent = character.Agent();
    return agent != nullptr ? agent->AngularSpeed : DEFAULT_TURN_SPEED;
}

void AgentTurns(CharacterAI& character, const bool turns) {
    if (engine::nav::NavMeshAgent* agent = character.Agent()) {
        agent->UpdateRotation = turns;
    }
}

float FrameSeconds() {
    return static_cast<float>(engine::Engine::Current().Time().DeltaTime());
}
}  // namespace

engine::Routine LookAt::AIRoutine() {
    CharacterAI* self = Character();
    if (self == nullptr) {
        co_return;
    }
    const engine::Ref<CharacterAI> character(self);
    glm::vec3 direction(0.0F);
    const glm::vec3 here = GetTransform().Position();
    const glm::vec3* point = StateObject.Point();
    // A transform wins over a point, and the random heading is used only when there is neither.
    if (engine::Transform* target = StateObjectTransform()) {
        direction = target->Position() - here;
    } else if (point != nullptr) {
        direction = *point - here;
    } else {
        const float angle = engine::Engine::Current().Random().Range(-std::numbers::pi_v<float>,
                                                                     std::numbers::pi_v<float>);
        // Already flat and of length one: angle 0 looks along x, a quarter turn along z.
        direction = glm::vec3(std::cos(angle), 0.0F, std::sin(angle));
    }
    // Without its height the direction can't tip the character up or down.
    direction.y = 0.0F;
    // A target straight above or below leaves almost nothing to normalise. The limit is a squared
    // length, so it stands for 0.0001 m. Returning here leaves the agent's turning as it was.
    if (glm::dot(direction, direction) < 1e-8F) {
        co_return;
    }
    direction = glm::normalize(direction);
    const glm::quat goal = engine::math::LookRotation(direction);
    AgentTurns(*self, false);
    while (character) {
        engine::Transform& transform = character->GetTransform();
        const glm::vec3 forward = transform.Forward();
        // Rounding can take the dot product just past 1, where acos gives NaN; no comparison with
        // Tolerance would then succeed and the loop would not end.
        const float cosine =
            glm::clamp(glm::dot(glm::normalize(glm::vec3(forward.x, 0.0F, forward.z)), direction),
                       -1.0F, 1.0F);
        // Tested before turning, so a character that already faces the target ends without a wait.
        // At 120 degrees per second and 0.02 s a frame a step is 2.4 degrees: from 10 degrees off
        // it goes to 7.6, 5.2, 2.8 and 0.4, which is within the default tolerance of 2.
        if (glm::degrees(std::acos(cosine)) <= Tolerance) {
            co_return;
        }
        transform.SetRotation(engine::math::RotateTowards(transform.Rotation(), goal,
                                                          TurnSpeed(*character) * FrameSeconds()));
        co_await engine::NextFrame{};
    }
}

engine::Routine LookInDirection::AIRoutine() {
    CharacterAI* self = Character();
    if (self == nullptr) {
        co_return;
    }
    // A transform handed in by an earlier behaviour goes before the one set in content.
    engine::Transform* target =
        StateObjectTransform() != nullptr ? StateObjectTransform() : Target.Get();
    if (target == nullptr) {
        Error("LookInDirection needs a transform to specify direction!");
        self->CancelCurrentBehaviour();
        co_return;
    }
    const engine::Ref<CharacterAI> character(self);
    // A copy, so the target may turn or disappear during the loop without effect.
    const glm::quat goal = target->Rotation();
    AgentTurns(*self, false);
    while (character) {
        engine::Transform& transform = character->GetTransform();
        transform.SetRotation(engine::math::RotateTowards(transform.Rotation(), goal,
                                                          TurnSpeed(*character) * FrameSeconds()));
        // Tested after the step, so the last turn counts. The comparison is strict, so Tolerance
        // has to be above zero: an angle of 0 is not below 0.
        if (engine::math::Angle(transform.Rotation(), goal) < Tolerance) {
            AgentTurns(*character, true);
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Pim::AI
