#pragma once
// VideoEvent: the user watched a video; the video is the event's content.

#include <string>
#include <string_view>

#include "game/data/TrackingEvent.h"

namespace Nox::Data {

class VideoEvent final : public TrackingEvent {
public:
    static constexpr std::string_view VIDEO_EVENT_TYPE = "video";
    static constexpr std::string_view VIDEO_EVENT_CONTENT_TYPE = "video";

    // Named `name`, of type VIDEO_EVENT_TYPE, with content id `contentId` and content type
    // VIDEO_EVENT_CONTENT_TYPE, made now (or at `time`).
    VideoEvent(std::string name, std::string contentId);
    VideoEvent(std::string name, std::string contentId, Util::UtcTime time);

    std::string_view ClassName() const override { return "Nox.Data.VideoEvent"; }
};

}  // namespace Nox::Data
