/*
 * Converts between platforms and their names. Parsing compares the text with what
 * RuntimePlatformName returns, so the spellings live in one place.
 */
#include "engine/platform/device/RuntimePlatform.h"

namespace engine::platform {

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Web:
            return "web";
        case RuntimePlatform::Ios:
            return "ios";
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::Editor:
            return "editor";
        case RuntimePlatform::Unsupported:
            break;
    }
    return "unsupported";
}

RuntimePlatform ParseRuntimePlatform(std::string_view name) {
    // A new platform must join this list as well as the switch, or its name parses as Unsupported.
    for (const RuntimePlatform known : {RuntimePlatform::Web, RuntimePlatform::Ios,
                                        RuntimePlatform::Android, RuntimePlatform::Editor}) {
        if (name == RuntimePlatformName(known)) {
            return known;
        }
    }
    return RuntimePlatform::Unsupported;
}

}  // namespace engine::platform
