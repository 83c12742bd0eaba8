/*
 * Answers an empty layer mask at once and passes other masks to the engine's search.
 */
#include "game/framework/Utilities.h"

#include "engine/core/Find.h"

namespace Pim::Utils::Utilities {

std::vector<engine::GameObject*> FindObjectsInLayers(std::uint32_t layerMask) {
    if (layerMask == 0) {
        return {};
    }
    return engine::FindObjectsInLayerMask(layerMask);
}

}  // namespace Pim::Utils::Utilities
