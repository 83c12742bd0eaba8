/*
 * Both constructors fix the event type and keep the view's id and type, which View() gives to the
 * session bookkeeping; only the time's source differs.
 */
#include "game/data/ViewEvent.h"

#include <utility>

namespace Nox::Data {

ViewEvent::ViewEvent(std::string name, std::string viewId, std::string viewType)
    : TrackingEvent(std::move(name), std::string(VIEW_EVENT_TYPE)),
      viewId(std::move(viewId)),
      viewType(std::move(viewType)) {}

ViewEvent::ViewEvent(std::string name, std::string viewId, std::string viewType, Util::UtcTime time)
    : TrackingEvent(std::move(name), std::string(VIEW_EVENT_TYPE), time),
      viewId(std::move(viewId)),
      viewType(std::move(viewType)) {}

}  // namespace Nox::Data
