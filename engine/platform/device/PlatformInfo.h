#pragma once
// PlatformInfo: the device facts, the runtime platform identity, the editor flag and network
// reachability, as one small service that tests replace.
//
// A PlatformInfo made without settings describes this build on this machine: the web player
// ("web"), the build's app version, the host's operating system, no maker, model or user agent,
// not inside the editor, and reachability asked of the network interfaces (NetworkReachability.h:
// this machine while loopback is up, anywhere else while an interface other than loopback is). Each
// of those is a setting, so a test can run as a phone with made-up facts, as the editor, as an
// unsupported platform, or offline.
//
// The facts are gathered once, when the info is made, and never change during the run;
// reachability is asked of the system at every call unless a setting fixes it.
//
// The process-wide info: Current() is what game code reaches. The app or a test installs one
// with a ServiceInstall; the stand-in is a PlatformInfo without settings (this machine's facts).
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ServiceSlot.h"
#include "engine/platform/device/DeviceFacts.h"
#include "engine/platform/device/NetworkReachability.h"

namespace engine::platform {

struct PlatformSettings {
    // The runtime identity by name: "web", "ios", "android", "editor", or any other name for a
    // platform analytics does not support.
    std::string Platform = "web";
    // Default: the build's version (BuildAppVersion).
    std::optional<std::string> AppVersion;
    // Default: the host's (QueryHostOperatingSystem).
    std::optional<std::string> OperatingSystemFamily;
    std::optional<std::string> OperatingSystemVersion;
    // What a phone would report; a desktop has none of them.
    std::string DeviceManufacturer;
    std::string DeviceModel;
    std::string UserAgent;
    // Default: true exactly when Platform is "editor".
    std::optional<bool> InsideEditor;
    // Default: ask the system at every call (QueryReachable). A value fixes the answer for
    // every destination, this machine included.
    std::optional<bool> InternetReachable;
};

class PlatformInfo : public ServiceSlot<PlatformInfo> {
public:
    static constexpr std::string_view SERVICE_NAME = "platform info";
    static PlatformInfo& StandIn();

    explicit PlatformInfo(PlatformSettings settings = {});
    ~PlatformInfo();
    PlatformInfo(const PlatformInfo&) = delete;
    PlatformInfo& operator=(const PlatformInfo&) = delete;

    const DeviceFacts& Facts() const { return facts; }
    RuntimePlatform Platform() const { return facts.Platform; }
    // True when the code runs inside the authoring editor; never in the game itself.
    bool IsInsideEditor() const { return insideEditor; }

    // Whether a request to `destination` could get there (see NetworkReachability.h).
    bool IsReachable(NetworkDestination destination) const;
    // IsReachable(NetworkDestination::Anywhere).
    bool IsInternetReachable() const;
    // Fixes the answer of IsReachable for every destination (tests going offline and back); an
    // empty optional makes it ask the system again.
    void SetInternetReachable(std::optional<bool> reachable) { internetReachable = reachable; }

private:
    DeviceFacts facts;
    bool insideEditor = false;
    std::optional<bool> internetReachable;
};

}  // namespace engine::platform
