/*
 * Settles the device facts once, in the constructor, taking each optional setting that is unset
 * from the build or the host. Reachability stays open: a fixed answer wins, otherwise each call
 * queries the interfaces again.
 */
#include "engine/platform/device/PlatformInfo.h"

#include <utility>

#include "engine/platform/device/AppVersion.h"
#include "engine/platform/device/HostOperatingSystem.h"
#include "engine/platform/device/NetworkReachability.h"

namespace engine::platform {
PlatformInfo::PlatformInfo(PlatformSettings settings)
    : internetReachable(settings.InternetReachable) {
    facts.Platform = ParseRuntimePlatform(settings.Platform);
    // A setting of "console" parses as Unsupported but keeps "console" as its name.
    facts.PlatformName = facts.Platform == RuntimePlatform::Unsupported
                             ? settings.Platform
                             : std::string(RuntimePlatformName(facts.Platform));
    facts.AppVersion = settings.AppVersion.value_or(std::string(BuildAppVersion()));
    // The host is asked if either text is missing, and a text that was given still wins over the
    // host's.
    if (!settings.OperatingSystemFamily || !settings.OperatingSystemVersion) {
        HostOperatingSystem host = QueryHostOperatingSystem();
        facts.OperatingSystemFamily = settings.OperatingSystemFamily.value_or(host.Family);
        facts.OperatingSystemVersion = settings.OperatingSystemVersion.value_or(host.Version);
    } else {
        facts.OperatingSystemFamily = std::move(*settings.OperatingSystemFamily);
        facts.OperatingSystemVersion = std::move(*settings.OperatingSystemVersion);
    }
    facts.DeviceManufacturer = std::move(settings.DeviceManufacturer);
    facts.DeviceModel = std::move(settings.DeviceModel);
    facts.UserAgent = std::move(settings.UserAgent);
    // Needs facts.Platform parsed above. An explicit false holds even for the editor platform.
    insideEditor = settings.InsideEditor.value_or(facts.Platform == RuntimePlatform::Editor);
}

PlatformInfo::~PlatformInfo() = default;

bool PlatformInfo::IsReachable(NetworkDestination destination) const {
    // Tests whether a value is present, so a stored false means offline, not unset.
    return internetReachable ? *internetReachable : QueryReachable(destination);
}

bool PlatformInfo::IsInternetReachable() const {
    return IsReachable(NetworkDestination::Anywhere);
}

PlatformInfo& PlatformInfo::StandIn() {
    static PlatformInfo thisMachine;
    return thisMachine;
}

}  // namespace engine::platform
