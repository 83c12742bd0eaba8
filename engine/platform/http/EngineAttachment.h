#pragma once
// Internal to the HTTP clients: keeps a client registered as a system of one engine, and lets go
// of it safely whichever of the two dies first.

#include "engine/core/IEngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::platform::detail {

class EngineAttachment {
public:
    EngineAttachment() = default;
    ~EngineAttachment() { Detach(); }
    EngineAttachment(const EngineAttachment&) = delete;
    EngineAttachment& operator=(const EngineAttachment&) = delete;

    // Registers `system` with `engine`, replacing an earlier attachment.
    void Attach(Engine& engine, IEngineSystem& system);
    // Unregisters it, if its engine is still the running one (only one engine exists at a time,
    // so an engine that is no longer current is gone and has forgotten its systems).
    void Detach();

private:
    Engine* engine = nullptr;
    IEngineSystem* system = nullptr;
};

}  // namespace engine::platform::detail
