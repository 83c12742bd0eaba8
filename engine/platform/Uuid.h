#pragma once
// Random identifiers: version-4 UUIDs as 36 lowercase characters,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" where y is one of 8, 9, a, b.

#include <array>
#include <cstdint>
#include <string>

namespace engine::platform {

// A new UUID from the operating system's random source (122 random bits). Never fails: if the
// system source is unavailable it falls back to std::random_device.
std::string NewUuid();

// Writes 16 bytes as a version-4 UUID, overwriting the 4 version bits and the 2 variant bits,
// so any byte pattern gives a well-formed identifier. NewUuid() is this over random bytes.
std::string FormatUuidV4(std::array<std::uint8_t, 16> bytes);

}  // namespace engine::platform
