#pragma once
// CustomEvent: a named game event, usually with custom values.

#include <string>
#include <string_view>

#include "game/data/TrackingEvent.h"

namespace Nox::Data {

class CustomEvent final : public TrackingEvent {
public:
    static constexpr std::string_view CUSTOM_EVENT_TYPE = "custom";

    // Named `name`, of type CUSTOM_EVENT_TYPE, made now (or at `time`).
    explicit CustomEvent(std::string name);
    CustomEvent(std::string name, Util::UtcTime time);

    std::string_view ClassName() const override { return "Nox.Data.CustomEvent"; }
};

}  // namespace Nox::Data
