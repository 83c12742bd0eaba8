#pragma once
// The platform name that analytics events carry in Product.platform.

#include <string>

#include "engine/platform/device/PlatformInfo.h"

namespace Nox::Data::Util {

class PlatformUtil {
public:
    PlatformUtil() = delete;

    // The name of the player the program runs as: "ios" for the iOS player, "android" for the
    // Android player, "web" for the web player (the desktop build), also inside the editor with
    // one of those selected. Any other platform, the editor's own identity included, throws
    // std::invalid_argument with the message "Unsupported runtime platform: " followed by the
    // platform's name; the data client reports it and drops the event being tracked.
    static std::string GetPlatformName(const engine::platform::PlatformInfo& platform);
    // The same for PlatformInfo::Current().
    static std::string GetPlatformName();
    // The same as GetPlatformName.
    static std::string GetName();
};

}  // namespace Nox::Data::Util
