#pragma once
// HeartbeatEvent: "the user is still here", sent only when the session is close to timing out
// (DataClient::TrackHeartbeat).

#include <string_view>

#include "game/data/TrackingEvent.h"

namespace Nox::Data {

class HeartbeatEvent final : public TrackingEvent {
public:
    static constexpr std::string_view HEARTBEAT_EVENT_NAME = "heartbeat";
    static constexpr std::string_view HEARTBEAT_EVENT_TYPE = "heartbeat";

    // Named HEARTBEAT_EVENT_NAME, of type HEARTBEAT_EVENT_TYPE, made now (or at `time`).
    HeartbeatEvent();
    explicit HeartbeatEvent(Util::UtcTime time);

    std::string_view ClassName() const override { return "Nox.Data.HeartbeatEvent"; }
};

}  // namespace Nox::Data
