#pragma once
// What the device and the build say about themselves, fixed for the run.

#include <string>

#include "engine/platform/device/RuntimePlatform.h"

namespace engine::platform {

struct DeviceFacts {
    RuntimePlatform Platform = RuntimePlatform::Web;
    // RuntimePlatformName(Platform), or the name given for an Unsupported platform.
    std::string PlatformName = "web";
    // The app's version text, "major.minor.patch" of this build.
    std::string AppVersion;
    // The host operating system's family as the system names it ("Linux") and its version text
    // ("6.1.0-18-amd64"); on a phone, the phone's system and its release ("13").
    std::string OperatingSystemFamily;
    std::string OperatingSystemVersion;
    // The maker and the model as the device reports them, case unchanged; empty where the
    // platform does not tell (the web player, a desktop).
    std::string DeviceManufacturer;
    std::string DeviceModel;
    // The platform's own HTTP user agent text; empty where the platform has none to give (the web
    // player, which cannot read its browser's).
    std::string UserAgent;
};

}  // namespace engine::platform
