/*
 * Returns the version text that the build passes in as the macro PIM_APP_VERSION.
 */
#include "engine/platform/device/AppVersion.h"

#ifndef PIM_APP_VERSION
#error "PIM_APP_VERSION is set by the build from the project version"
#endif

namespace engine::platform {

std::string_view BuildAppVersion() {
    return PIM_APP_VERSION;
}

}  // namespace engine::platform
