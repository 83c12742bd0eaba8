#pragma once
// DataServices: the platform pieces the analytics client reaches without being handed them,
// each the platform's own unless the app or a test installs another with an
// engine::ServiceInstall:
//
//   AnalyticsClock        event times, the time a batch is sent     the device clock
//   AnalyticsDataFolder   where the file buffers keep their files    the per-user data folder
//
// Everything else is the engine's process-wide service: the HTTP client
// (IHttpClient::Current()), the preference store (PreferenceStore::Current()), and the platform
// identity, editor flag, device facts, app version and reachability
// (PlatformInfo::Current()).
//
// An install takes effect for what is made or asked afterwards: a data client reads the data
// folder once, when it starts. Main thread only.

#include <string>
#include <string_view>

#include "engine/core/ServiceSlot.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform {
class PlatformInfo;
}
namespace Nox::Data {

// The analytics clock; nothing installed is the ordinary case: the device clock.
struct AnalyticsClock : engine::ServiceSlot<const engine::platform::IClock, AnalyticsClock> {
    static constexpr std::string_view SERVICE_NAME = "analytics clock";
    static constexpr bool MISSING_IS_ERROR = false;
    static const engine::platform::IClock& StandIn();
};

// Where the file buffers keep their files; nothing installed is the ordinary case: the per-user
// default (DataFolder::Resolve with no override), as the app resolves it.
struct AnalyticsDataFolder
    : engine::ServiceSlot<const engine::platform::DataFolder, AnalyticsDataFolder> {
    static constexpr std::string_view SERVICE_NAME = "analytics data folder";
    static constexpr bool MISSING_IS_ERROR = false;
    static const engine::platform::DataFolder& StandIn();
};

class DataServices {
public:
    DataServices() = delete;

    // Whether a request to `url` could get there: `platform`'s IsReachable, asked for this
    // machine when the URL's host is a loopback address and for anywhere otherwise.
    static bool IsReachable(std::string_view url, const engine::platform::PlatformInfo& platform);
    // PlatformInfo::Current()'s app version text.
    static std::string AppVersion();
};

}  // namespace Nox::Data
