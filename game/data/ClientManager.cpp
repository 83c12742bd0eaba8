/*
 * Answers from the copy in memory when there is one, and otherwise reads the store, saving a newly
 * generated id there if it has none.
 */
#include "game/data/ClientManager.h"

#include "engine/platform/Uuid.h"

namespace Nox::Data {

const std::string& ClientManager::CurrentClient() {
    if (clientId) {
        return *clientId;
    }
    return LoadOrCreateClientId();
}

const std::string& ClientManager::LoadOrCreateClientId() {
    auto stored = store.LoadClientId();
    if (!stored || stored->empty()) {
        stored = store.SaveClientId(engine::platform::NewUuid());
    }
    clientId = std::move(stored);
    return *clientId;
}

}  // namespace Nox::Data
