#pragma once
// EventTracker: turns a tracking event, stamped with the client id and the session, into a wire
// Event and hands it to the HTTP sender it owns.

#include <memory>
#include <string>

#include "game/data/DataClientConfig.h"
#include "game/data/HttpSender.h"
#include "game/data/SdkBuildConfig.h"
#include "game/data/TrackingEvent.h"
#include "game/data/device/DeviceManager.h"
#include "game/data/event.pb.h"
#include "game/data/util/Session.h"

namespace engine {
class Component;
}

namespace Nox::Data {

class EventTracker {
public:
    // Makes the sender (and its buffer, which may post events left from an earlier run at once)
    // with the same configuration, posting routines on `coroutineRunner`. The platform name and
    // the device record come from PlatformInfo::Current(); the record is built on the first
    // event and kept for the tracker's life.
    EventTracker(const DataClientConfig& config, const SdkBuildConfig& sdkBuildConfig,
                 engine::Component& coroutineRunner, HttpSenderContext senderContext = {});

    // Fills a wire Event (Populate) and posts it. False when the sender's buffer could not
    // store it. Throws std::invalid_argument on an unsupported platform (PlatformUtil); nothing
    // is posted then.
    bool TrackEvent(const std::string& clientId, const Session& session,
                    const TrackingEvent& trackingEvent);

    // The wire Event for `trackingEvent`, in three stages:
    //   config:  Product name, version (the app's), family, sdkName, sdkVersion, platform;
    //   session: Client id, sessionCount, minutesSinceLastSession (its absolute value), device
    //            (the same record for every event of the tracker); Product viewId, viewType,
    //            previousViewId, previousViewType;
    //   event:   name, type, time, Content id and type (always present, even when both are
    //            empty), Product.triggerPosition (index counted from 1), Client.experiments,
    //            eventValues (stringValue for a text, numericValue for a number) in the order
    //            the keys were added.
    // Throws std::invalid_argument on an unsupported platform.
    event::Event Populate(const std::string& clientId, const Session& session,
                          const TrackingEvent& trackingEvent);

    void FlushPostEvents() { httpSender->FlushPostEvents(); }

    HttpSender& Sender() { return *httpSender; }
    const HttpSender& Sender() const { return *httpSender; }

private:
    void PopulateFromConfig(event::Product& product) const;
    void PopulateFromSession(event::Event& wire, const std::string& clientId,
                             const Session& session);
    static void PopulateFromTrackingEvent(event::Event& wire, const TrackingEvent& trackingEvent);

    DataClientConfig config;
    SdkBuildConfig sdkBuildConfig;
    Device::DeviceManager deviceManager;
    std::unique_ptr<HttpSender> httpSender;
};

}  // namespace Nox::Data
