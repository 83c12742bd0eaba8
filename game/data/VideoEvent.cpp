/*
 * Both constructors fix the event type and content type and store the video's id as the content
 * id; only the source of the time differs.
 */
#include "game/data/VideoEvent.h"

#include <utility>

namespace Nox::Data {

VideoEvent::VideoEvent(std::string name, std::string contentId)
    : TrackingEvent(std::move(name), std::string(VIDEO_EVENT_TYPE)) {
    SetContentId(std::move(contentId));
    SetContentType(std::string(VIDEO_EVENT_CONTENT_TYPE));
}

VideoEvent::VideoEvent(std::string name, std::string contentId, Util::UtcTime time)
    : TrackingEvent(std::move(name), std::string(VIDEO_EVENT_TYPE), time) {
    SetContentId(std::move(contentId));
    SetContentType(std::string(VIDEO_EVENT_CONTENT_TYPE));
}

}  // namespace Nox::Data
