#pragma once
// TrackingEvent: the base of what game code hands the data client (ViewEvent, CustomEvent,
// VideoEvent, HeartbeatEvent). It holds what the wire Event is filled from besides the product,
// client and session: name, kind, time, content, trigger path, experiments and custom values.
//
// An event's time is the moment it was made, on the analytics clock (DataServices) unless
// given. Adding to an event never fails, except a custom key that is already present: that
// throws std::invalid_argument and keeps the first value.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/data/Experiment.h"
#include "game/data/event.pb.h"
#include "game/data/util/SessionEvent.h"
#include "game/data/util/UtcTicks.h"

namespace Nox::Data {

// One custom value: a text (EventValue.stringValue) or a number (EventValue.numericValue).
struct CustomValue {
    std::string Key;
    std::variant<std::string, double> Value;

    friend bool operator==(const CustomValue&, const CustomValue&) = default;
};

class TrackingEvent {
public:
    virtual ~TrackingEvent() = default;

    // The class's full name with its namespace, as failure reports show it
    // ("Nox.Data.ViewEvent").
    virtual std::string_view ClassName() const = 0;
    // The view a view event moves to; empty for every other kind.
    virtual std::optional<SessionView> View() const { return std::nullopt; }

    Util::UtcTime GetTime() const { return time; }
    // The time as a wire timestamp (TimestampUtil).
    event::Timestamp GetTimeAsEventTimestamp() const;
    const std::string& GetName() const { return name; }
    const std::string& GetEventType() const { return type; }

    const std::string& GetContentId() const { return contentId; }
    void SetContentId(std::string id) { contentId = std::move(id); }
    const std::string& GetContentType() const { return contentType; }
    void SetContentType(std::string kind) { contentType = std::move(kind); }

    const std::vector<Experiment>& GetExperiments() const { return experiments; }
    void AddExperiment(Experiment experiment) { experiments.push_back(std::move(experiment)); }
    // Replaces the list.
    void SetExperiments(std::vector<Experiment> list) { experiments = std::move(list); }

    // In the order the keys were added.
    const std::vector<CustomValue>& GetCustomValues() const { return customValues; }
    // Both throw std::invalid_argument when `key` is already present.
    void AddCustomStringValue(std::string key, std::string text);
    void AddCustomDoubleValue(std::string key, double number);

    const std::vector<std::string>& GetTriggerPosition() const { return triggerPosition; }
    void AddTriggerPosition(std::string text) { triggerPosition.push_back(std::move(text)); }
    void AddTriggerPositions(const std::vector<std::string>& texts);

    // What the session bookkeeping reads of this event.
    SessionEvent ToSessionEvent() const { return SessionEvent{time, View()}; }

protected:
    TrackingEvent(std::string name, std::string type, Util::UtcTime time);
    // At the analytics clock's current time.
    TrackingEvent(std::string name, std::string type);
    TrackingEvent(const TrackingEvent&) = default;
    TrackingEvent& operator=(const TrackingEvent&) = default;
    TrackingEvent(TrackingEvent&&) = default;
    TrackingEvent& operator=(TrackingEvent&&) = default;

private:
    void AddCustomValue(std::string key, std::variant<std::string, double> value);

    std::string name;
    std::string type;
    Util::UtcTime time;
    std::string contentId;
    std::string contentType;
    std::vector<std::string> triggerPosition;
    std::vector<Experiment> experiments;
    std::vector<CustomValue> customValues;
};

}  // namespace Nox::Data
