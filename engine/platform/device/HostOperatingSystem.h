#pragma once
// The operating system this process runs on, as the system itself reports it.

#include <string>

namespace engine::platform {

struct HostOperatingSystem {
    // The system's name for itself ("Linux"); "Unknown" when it cannot be asked.
    std::string Family;
    // Its release text ("6.1.0-18-amd64"); empty when it cannot be asked.
    std::string Version;
};

// Asks the system (uname). Never fails; see the fields for what a failed query gives.
HostOperatingSystem QueryHostOperatingSystem();

}  // namespace engine::platform
