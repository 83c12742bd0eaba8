#include "engine/platform/Clock.h"

#include <ctime>

namespace engine::platform {

std::chrono::system_clock::time_point SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

LocalTime SystemClock::LocalNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        // No zone information: the device's local time is taken to be UTC.
        return LocalTime{now, std::chrono::seconds{0}};
    }
    return LocalTime{now, std::chrono::seconds{local.tm_gmtoff}};
}

}  // namespace engine::platform
