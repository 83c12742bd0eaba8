/*
 * Maps the running platform to the lower-case name that analytics events carry; the overloads
 * without arguments take the current PlatformInfo and end in the same switch.
 */
#include "game/data/util/PlatformUtil.h"

#include <stdexcept>

namespace Nox::Data::Util {

std::string PlatformUtil::GetPlatformName(const engine::platform::PlatformInfo& platform) {
    using engine::platform::RuntimePlatform;
    switch (platform.Platform()) {
        case RuntimePlatform::Ios:
            return "ios";
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::Web:
            return "web";
        // Listed by name instead of under a default, so a compiler can warn when a new platform
        // has no case.
        case RuntimePlatform::Editor:
        case RuntimePlatform::Unsupported:
            break;
    }
    throw std::invalid_argument("Unsupported runtime platform: " + platform.Facts().PlatformName);
}

std::string PlatformUtil::GetPlatformName() {
    return GetPlatformName(engine::platform::PlatformInfo::Current());
}

std::string PlatformUtil::GetName() {
    return GetPlatformName();
}

}  // namespace Nox::Data::Util
