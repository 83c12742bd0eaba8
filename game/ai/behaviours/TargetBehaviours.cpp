/*
 * Picks a target and writes it to StateObject, where the behaviours that run next read it. Both
 * target behaviours choose either through Nearest or at random, and cancel the running behaviour
 * when there is nothing to choose from. SelectCamera and SelectRandomString leave StateObject
 * untouched in that case and let the chain go on. None of the routines waits, so the value is
 * there as soon as they end.
 */
#include "game/ai/behaviours/TargetBehaviours.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/ai/CharacterAI.h"
#include "game/framework/ArrayExtensions.h"

namespace Pim::AI {

PIM_REFLECT(TargetRobot, "Pim.AI.TargetRobot",
            .Base<AIBehaviour>().Field("ChooseClosest", &TargetRobot::ChooseClosest));
PIM_REFLECT(TargetTag, "Pim.AI.TargetTag",
            .Base<AIBehaviour>()
                .Field("Tag", &TargetTag::Tag)
                .Field("ChooseClosest", &TargetTag::ChooseClosest));
PIM_REFLECT(SelectCamera, "Pim.AI.SelectCamera", .Base<AIBehaviour>());
PIM_REFLECT(SelectRandomString, "Pim.AI.SelectRandomString",
            .Base<AIBehaviour>().Field("Strings", &SelectRandomString::Strings));

namespace {
// The entry nearest to `from` by squared distance; the first of equals.
template <class T, class Position>
T* Nearest(const std::vector<T*>& candidates, const glm::vec3& from, Position position) {
    // Stays null for an empty list, which is why both callers return on one before they get here
    // and may dereference the result.
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* candidate : candidates) {
        const glm::vec3 offset = position(*candidate) - from;
        // Squares keep the order of distances and spare the root: 3 m and 4 m compare as 9 and 16.
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
}  // namespace

engine::Routine TargetRobot::AIRoutine() {
    CharacterAI* own = Character();
    std::vector<CharacterAI*> others;
    for (CharacterAI* character : CharacterAI::Characters()) {
        // The character itself has to be left out, or at distance zero it would always be its own
        // nearest.
        if (character != own) {
            others.push_back(character);
        }
    }
    if (others.empty()) {
        if (own != nullptr) {
            own->CancelCurrentBehaviour();
        }
        co_return;
    }
    // A behaviour without a character measures from its own transform instead.
    const glm::vec3 from =
        own != nullptr ? own->GetTransform().Position() : GetTransform().Position();
    CharacterAI* chosen =
        ChooseClosest
            ? Nearest(others, from, [](CharacterAI& c) { return c.GetTransform().Position(); })
            : Utils::ArrayExtensions::RandomElement(others);
    // Hands on the transform, from which Talk gets back to the character and which LookAt can
    // face.
    StateObject = StateValue(chosen->GetTransform());
}

engine::Routine TargetTag::AIRoutine() {
    std::vector<engine::GameObject*> tagged = engine::FindAllWithTag(Tag);
    if (tagged.empty()) {
        Warning("No gameObjects found with tag " + Tag);
        if (CharacterAI* own = Character()) {
            own->CancelCurrentBehaviour();
        }
        co_return;
    }
    // Nothing is filtered out here, unlike in TargetRobot: a character that carries the tag itself
    // is among the candidates.
    CharacterAI* own = Character();
    const glm::vec3 from =
        own != nullptr ? own->GetTransform().Position() : GetTransform().Position();
    engine::GameObject* chosen =
        ChooseClosest ? Nearest(tagged, from,
                                [](engine::GameObject& o) { return o.GetTransform().Position(); })
                      : Utils::ArrayExtensions::RandomElement(tagged);
    // The value is the game object, where TargetRobot stores a transform.
    StateObject = StateValue(*chosen);
}

engine::Routine SelectCamera::AIRoutine() {
    // Without a main camera StateObject keeps its earlier value.
    if (engine::render::Camera* camera = engine::render::Camera::Main()) {
        StateObject = StateValue(*camera);
    }
    co_return;
}

engine::Routine SelectRandomString::AIRoutine() {
    // Tested first because a random pick needs at least one entry.
    if (Strings.empty()) {
        Warning("No strings in SelectRandomString");
        co_return;
    }
    StateObject = StateValue(Utils::ArrayExtensions::RandomElement(Strings));
}

}  // namespace Pim::AI
