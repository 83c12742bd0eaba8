/*
 * Supplies the default clock and data folder for when none is installed, and answers two questions
 * about the platform.
 */
#include "game/data/DataServices.h"

#include "engine/platform/device/PlatformInfo.h"
#include "engine/platform/http/LoopbackAddress.h"

namespace Nox::Data {

const engine::platform::IClock& AnalyticsClock::StandIn() {
    // A function static, so the returned reference stays valid after the call.
    static const engine::platform::SystemClock device;
    return device;
}

const engine::platform::DataFolder& AnalyticsDataFolder::StandIn() {
    // Resolved again at each call, so it follows the environment as the app's own resolution does.
    static engine::platform::DataFolder perUser{std::filesystem::path()};
    // Each call overwrites the same object, so a reference from an earlier call sees the new
    // folder too.
    perUser = engine::platform::DataFolder::Resolve({});
    return perUser;
}

bool DataServices::IsReachable(std::string_view url,
                               const engine::platform::PlatformInfo& platform) {
    using engine::platform::NetworkDestination;
    // Loopback is asked about separately because a server on this machine can answer without any
    // network connection.
    const auto destination = engine::platform::IsLoopbackUrl(url) ? NetworkDestination::ThisMachine
                                                                  : NetworkDestination::Anywhere;
    return platform.IsReachable(destination);
}

std::string DataServices::AppVersion() {
    return engine::platform::PlatformInfo::Current().Facts().AppVersion;
}

}  // namespace Nox::Data
