/*
 * Both constructors fix the event type and leave the name, and the time if given, to
 * TrackingEvent.
 */
#include "game/data/CustomEvent.h"

#include <utility>

namespace Nox::Data {

CustomEvent::CustomEvent(std::string name)
    : TrackingEvent(std::move(name), std::string(CUSTOM_EVENT_TYPE)) {}

CustomEvent::CustomEvent(std::string name, Util::UtcTime time)
    : TrackingEvent(std::move(name), std::string(CUSTOM_EVENT_TYPE), time) {}

}  // namespace Nox::Data
