#pragma once
// Internal to the device sources.

#include <string>

namespace Nox::Data::Device::detail {

// `text` with the ASCII letters A to Z lower-cased. Other bytes stay as they are, so UTF-8 text
// stays valid and the result is the same on every device whatever its language setting.
std::string ToLowerAscii(std::string text);

}  // namespace Nox::Data::Device::detail
