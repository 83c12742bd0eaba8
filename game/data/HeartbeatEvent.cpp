/*
 * Builds heartbeat events by copying the fixed name and type into strings for the TrackingEvent
 * constructors.
 */
#include "game/data/HeartbeatEvent.h"

#include <string>

namespace Nox::Data {

HeartbeatEvent::HeartbeatEvent()
    : TrackingEvent(std::string(HEARTBEAT_EVENT_NAME), std::string(HEARTBEAT_EVENT_TYPE)) {}

HeartbeatEvent::HeartbeatEvent(Util::UtcTime time)
    : TrackingEvent(std::string(HEARTBEAT_EVENT_NAME), std::string(HEARTBEAT_EVENT_TYPE), time) {}

}  // namespace Nox::Data
