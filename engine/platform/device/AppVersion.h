#pragma once
// The version of this build: the project version the build was configured with ("0.1.0").

#include <string_view>

namespace engine::platform {

std::string_view BuildAppVersion();

}  // namespace engine::platform
