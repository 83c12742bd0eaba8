#pragma once
// ViewEvent: the user opened a view (a scene, a level); it moves the session's view history.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/TrackingEvent.h"

namespace Nox::Data {

class ViewEvent final : public TrackingEvent {
public:
    static constexpr std::string_view VIEW_EVENT_TYPE = "view";

    // Named `name`, of type VIEW_EVENT_TYPE, made now (or at `time`).
    ViewEvent(std::string name, std::string viewId, std::string viewType);
    ViewEvent(std::string name, std::string viewId, std::string viewType, Util::UtcTime time);

    const std::string& GetViewId() const { return viewId; }
    const std::string& GetViewType() const { return viewType; }

    std::string_view ClassName() const override { return "Nox.Data.ViewEvent"; }
    std::optional<SessionView> View() const override { return SessionView{viewId, viewType}; }

private:
    std::string viewId;
    std::string viewType;
};

}  // namespace Nox::Data
