#pragma once
// TrackState: reports a named game state as a custom statistics event, from an event wired in
// scene data (Track with the state's name as the listener's constant).

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class TrackState : public engine::Component {
public:
    // StatisticsManager::TrackEvent(state): nothing while no statistics manager exists.
    void Track(std::string state);

    static void Reflect(engine::TypeBuilder<TrackState>& type);
};

}  // namespace Pim::Utils
