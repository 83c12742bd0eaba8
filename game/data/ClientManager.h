#pragma once
// ClientManager: the installation's client id, a random UUID made once and kept in the
// preference store ("nox.data.clientId") for good.

#include <optional>
#include <string>

#include "game/data/util/PersistentStore.h"

namespace Nox::Data {

class ClientManager {
public:
    explicit ClientManager(PersistentStore store) : store(store) {}

    // The id kept from earlier in the run, or else LoadOrCreateClientId().
    const std::string& CurrentClient();

    // The stored id; when none is stored (or it is empty), a new version-4 UUID written as 36
    // lower-case characters ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"), stored at once. The result
    // is kept for the rest of the run.
    const std::string& LoadOrCreateClientId();

private:
    std::optional<std::string> clientId;
    PersistentStore store;
};

}  // namespace Nox::Data
