/*
 * Turns the events of a character's state machine into debug log lines. Subscribe gathers the
 * connections for transitions, resets and sync points in one list, and clearing that list on
 * disable is how logging stops. The first subscription waits for Start; later enables subscribe
 * again.
 */
#include "game/ai/AIStateLog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/AIBehaviour.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/SyncPoint.h"

namespace Pim::AI {

PIM_REFLECT(AIStateLog, "Pim.AI.AIStateLog", .Base<Utils::CustomComponent>());

void AIStateLog::Write(const std::string& text) const {
    engine::Log::Write(engine::LogLevel::Debug, LogPrefix() + text, &GetGameObject());
}

// From Start on, after the machine's first rebuild, so the sync points it collected are known.
void AIStateLog::Start() {
    started = true;
    Subscribe();
}

void AIStateLog::OnEnable() {
    // The enable before Start is skipped, as Start subscribes itself; a later one must restore
    // what OnDisable dropped.
    if (started) {
        Subscribe();
    }
}

void AIStateLog::Subscribe() {
    connections.clear();
    CharacterAI* character = GetGameObject().GetComponent<CharacterAI>();
    if (character == nullptr) {
        Warning("AIStateLog needs a CharacterAI on its object");
        return;
    }
    // The name is copied into the handlers, so a rename after this point does not show in the log.
    const std::string name(character->ObjectName());
    connections.push_back(character->OnStateTransition.Subscribe([this, name](AIBehaviour* state) {
        Write(name + " -> " + std::string(state->ObjectName()));
    }));
    connections.push_back(
        character->OnStateMachineReset.Subscribe([this, name] { Write(name + " reset"); }));
    for (const auto& behaviour : character->Behaviours()) {
        if (auto* sync = dynamic_cast<SyncPoint*>(behaviour.Get())) {
            connections.push_back(sync->OnSynced.Subscribe([this, name, sync](CharacterAI* other) {
                Write(name + " met " + std::string(other != nullptr ? other->ObjectName() : "") +
                      " at " + sync->Identifier);
            }));
        }
    }
}

void AIStateLog::OnDisable() {
    connections.clear();
}

}  // namespace Pim::AI
