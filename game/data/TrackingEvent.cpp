/*
 * Holds the data common to the client's events and guards their custom values. The constructor
 * without a time reads the analytics clock and delegates to the one that takes it. Text and number
 * values meet in one private method, so a key is unique across both kinds.
 */
#include "game/data/TrackingEvent.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/data/DataServices.h"
#include "game/data/util/TimestampUtil.h"

namespace Nox::Data {

TrackingEvent::TrackingEvent(std::string name, std::string type, Util::UtcTime time)
    : name(std::move(name)), type(std::move(type)), time(time) {}

TrackingEvent::TrackingEvent(std::string name, std::string type)
    : TrackingEvent(std::move(name), std::move(type), AnalyticsClock::Current().UtcNow()) {}

event::Timestamp TrackingEvent::GetTimeAsEventTimestamp() const {
    return Util::TimestampUtil::ToTimestamp(time);
}

void TrackingEvent::AddCustomStringValue(std::string key, std::string text) {
    AddCustomValue(std::move(key), std::move(text));
}

void TrackingEvent::AddCustomDoubleValue(std::string key, double number) {
    AddCustomValue(std::move(key), number);
}

void TrackingEvent::AddTriggerPositions(const std::vector<std::string>& texts) {
    // Appends, so positions added earlier stay in front.
    triggerPosition.insert(triggerPosition.end(), texts.begin(), texts.end());
}

void TrackingEvent::AddCustomValue(std::string key, std::variant<std::string, double> value) {
    // A linear scan lets the vector keep insertion order. After a text under "score", a number
    // under "score" throws and the text stays.
    const bool present = std::any_of(customValues.begin(), customValues.end(),
                                     [&](const CustomValue& held) { return held.Key == key; });
    if (present) {
        throw std::invalid_argument("A custom value with the key '" + key +
                                    "' has already been added");
    }
    customValues.push_back(CustomValue{std::move(key), std::move(value)});
}

}  // namespace Nox::Data
