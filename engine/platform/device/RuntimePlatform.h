#pragma once
// Which player the game runs as, as analytics and device facts see it.
//
// This desktop build runs as the web player, so it reports and posts like one; the identity is a
// setting (PlatformSettings::Platform), so tests and tools can run as a phone, as the authoring
// editor or as a platform analytics does not support.

#include <string_view>

namespace engine::platform {

enum class RuntimePlatform {
    Web,
    Ios,
    Android,
    Editor,
    Unsupported,  // any other name; DeviceFacts::PlatformName keeps it
};

// "web", "ios", "android", "editor"; "unsupported" for Unsupported.
std::string_view RuntimePlatformName(RuntimePlatform platform);

// The platform with exactly that name (lower case); Unsupported for any other text.
RuntimePlatform ParseRuntimePlatform(std::string_view name);

}  // namespace engine::platform
