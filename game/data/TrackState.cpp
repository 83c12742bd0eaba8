/*
 * Forwards a state name to the statistics manager; Reflect registers Track by name so that scene
 * data can bind to it.
 */
#include "game/data/TrackState.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/StatisticsManager.h"

namespace Pim::Utils {

void TrackState::Track(std::string state) {
    StatisticsManager::TrackEvent(state);
}

void TrackState::Reflect(engine::TypeBuilder<TrackState>& type) {
    type.Name("Pim.Utils.TrackState").Method("Track", &TrackState::Track);
}

}  // namespace Pim::Utils
