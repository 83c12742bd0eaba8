#pragma once
// DataServices: the platform pieces the analytics client reaches without being handed them,
// each the platform's own unless the app or a test installs another.
//
//   Clock            event times, the time a batch is sent         the device clock
//   DataFolder       where the file buffers keep their files        the per-user data folder
//
// Everything else is the engine's process-wide service: the HTTP client
// (IHttpClient::Current()), the preference store (PreferenceStore::Current()), and the platform
// identity, editor flag, device facts, app version and reachability
// (PlatformInfo::Current()).
//
// Each setter takes effect for what is made or asked afterwards: a data client reads the data
// folder once, when it starts. Installed objects are not owned and must outlive their use.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"

namespace Nox::Data {

class DataServices {
public:
    DataServices() = delete;

    static const engine::platform::IClock& Clock();
    // Null: the device clock.
    static void SetClock(const engine::platform::IClock* clock);

    static engine::platform::DataFolder DataFolder();
    // Empty: the per-user default (DataFolder::Resolve with no override), as the app resolves it.
    static void SetDataFolder(std::optional<engine::platform::DataFolder> folder);

    // Whether a request to `url` could get there: PlatformInfo::Current().IsReachable, asked
    // for this machine when the URL's host is a loopback address and for anywhere otherwise.
    static bool IsReachable(std::string_view url);
    // PlatformInfo::Current().IsInsideEditor().
    static bool IsInsideEditor();
    // PlatformInfo::Current()'s app version text.
    static std::string AppVersion();
};

}  // namespace Nox::Data
