/*
 * Copies the system name and release out of uname, with fixed text when the call fails.
 */
#include "engine/platform/device/HostOperatingSystem.h"

#include <sys/utsname.h>

namespace engine::platform {

HostOperatingSystem QueryHostOperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) {
        return {"Unknown", ""};
    }
    return {names.sysname, names.release};
}

}  // namespace engine::platform
