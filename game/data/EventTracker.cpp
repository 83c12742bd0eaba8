/*
 * Builds one wire Event per tracked event and posts it through the owned HttpSender. Populate
 * passes a fresh message through three stages: configuration, session, then the event itself. The
 * later stages reopen the product and client submessages through their mutable accessors, which
 * return what is already there, so each stage adds fields without erasing earlier ones.
 */
#include "game/data/EventTracker.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <variant>

#include "game/data/util/PlatformUtil.h"

namespace Nox::Data {

// The tracker and the sender each keep their own copy of both configurations. httpSender is the
// last member declared, so it is destroyed first and stops its routines while the other members
// still exist.
EventTracker::EventTracker(const DataClientConfig& config, const SdkBuildConfig& sdkBuildConfig,
                           engine::Component& coroutineRunner, HttpSenderContext senderContext)
    : config(config),
      sdkBuildConfig(sdkBuildConfig),
      httpSender(std::make_unique<HttpSender>(config, sdkBuildConfig, coroutineRunner,
                                              std::move(senderContext))) {}

bool EventTracker::TrackEvent(const std::string& clientId, const Session& session,
                              const TrackingEvent& trackingEvent) {
    // True means the sender took the event, not that the collector received it. With buffering
    // off, Post returns true whatever becomes of the request.
    return httpSender->Post(Populate(clientId, session, trackingEvent));
}

event::Event EventTracker::Populate(const std::string& clientId, const Session& session,
                                    const TrackingEvent& trackingEvent) {
    event::Event wire;
    PopulateFromConfig(*wire.mutable_product());
    PopulateFromSession(wire, clientId, session);
    PopulateFromTrackingEvent(wire, trackingEvent);
    return wire;
}

void EventTracker::PopulateFromConfig(event::Product& product) const {
    product.set_name(config.productName);
    product.set_version(DataClientConfig::GetProductVersion());
    product.set_family(config.productFamily);
    product.set_sdkname(sdkBuildConfig.sdkName);
    product.set_sdkversion(sdkBuildConfig.sdkVersion);
    product.set_platform(Util::PlatformUtil::GetPlatformName());
}

void EventTracker::PopulateFromSession(event::Event& wire, const std::string& clientId,
                                       const Session& session) {
    auto& client = *wire.mutable_client();
    client.set_id(clientId);
    client.set_sessioncount(session.Count);
    // A clock set back gives a negative gap; the collector takes its size.
    client.set_minutessincelastsession(
        std::llabs(static_cast<std::int64_t>(session.MinutesSinceLast)));
    *client.mutable_device() = deviceManager.GetDevice();

    auto& product = *wire.mutable_product();
    product.set_viewid(session.ViewId);
    product.set_viewtype(session.ViewType);
    product.set_previousviewid(session.PreviousViewId);
    product.set_previousviewtype(session.PreviousViewType);
}

void EventTracker::PopulateFromTrackingEvent(event::Event& wire,
                                             const TrackingEvent& trackingEvent) {
    wire.set_name(trackingEvent.GetName());
    wire.set_type(trackingEvent.GetEventType());
    *wire.mutable_time() = trackingEvent.GetTimeAsEventTimestamp();
    // Calling mutable_content marks the submessage as present, even when the id and type set on it
    // are empty.
    auto& content = *wire.mutable_content();
    content.set_id(trackingEvent.GetContentId());
    content.set_type(trackingEvent.GetContentType());

    auto& product = *wire.mutable_product();
    // Numbers the positions in the order given: "menu", "shop" become index 1 "menu" and index 2
    // "shop".
    std::int32_t index = 1;
    for (const auto& position : trackingEvent.GetTriggerPosition()) {
        auto& indexed = *product.add_triggerposition();
        indexed.set_index(index++);
        indexed.set_name(position);
    }

    auto& client = *wire.mutable_client();
    for (const auto& experiment : trackingEvent.GetExperiments()) {
        auto& assigned = *client.add_experiments();
        assigned.set_projectid(experiment.GetProjectId());
        assigned.set_experimentid(experiment.GetExperimentId());
        assigned.set_variantid(experiment.GetVariantId());
    }

    for (const auto& custom : trackingEvent.GetCustomValues()) {
        auto& value = *wire.add_eventvalues();
        value.set_key(custom.Key);
        // get_if returns null when the value is not a text, and the other branch then reads a
        // double. std::get throws std::bad_variant_access for a different alternative, so a new
        // kind of value needs its own branch here.
        if (const auto* text = std::get_if<std::string>(&custom.Value)) {
            value.set_stringvalue(*text);
        } else {
            value.set_numericvalue(std::get<double>(custom.Value));
        }
    }
}

}  // namespace Nox::Data
