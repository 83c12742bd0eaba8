#pragma once

// AIStateLog: writes what the character's machine does to the engine's log at debug level, in
// every build (it writes the entries itself, as placing it asks for them): each behaviour as it
// starts ("Tumbo -> Ramble"), each reset to the default state
// ("Tumbo reset") and each completed sync point ("Tumbo met Pip at Meet"). For watching a
// character from a headless run; it changes nothing in the machine.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim::AI {

class CharacterAI;

class AIStateLog : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(AIStateLog);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Write(const std::string& text) const;

    bool started = false;
    std::vector<engine::Connection> connections;
};

}  // namespace Pim::AI
