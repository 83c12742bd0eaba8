/*
 * Remembers one engine and one system as borrowed pointers, both set or both null.
 */
#include "engine/platform/http/EngineAttachment.h"

#include "engine/core/Engine.h"

namespace engine::platform::detail {

void EngineAttachment::Attach(Engine& newEngine, IEngineSystem& newSystem) {
    Detach();
    newEngine.AddSystem(newSystem);
    engine = &newEngine;
    system = &newSystem;
}

void EngineAttachment::Detach() {
    // Compares the engine pointer before using it, since that engine may be gone.
    if (engine != nullptr && Engine::CurrentOrNull() == engine) {
        engine->RemoveSystem(*system);
    }
    engine = nullptr;
    system = nullptr;
}

}  // namespace engine::platform::detail
