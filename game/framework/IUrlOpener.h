#pragma once

// Opening a web address in the device's browser. Only http and https addresses are opened;
// anything else (file:, javascript:, intent: addresses, text with spaces or control characters)
// is refused before anything runs.

#include <cstddef>
#include <string_view>

namespace Pim::Utils {

// True for "http://" or "https://" (any letter case) followed by a host, made only of printable
// ASCII without spaces, at most MAX_WEB_ADDRESS_LENGTH bytes long.
bool IsOpenableWebAddress(std::string_view url);
inline constexpr std::size_t MAX_WEB_ADDRESS_LENGTH = 4096;

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    // Hands `url` to the browser. False when it is refused (IsOpenableWebAddress) or the browser
    // could not be asked; the caller logs.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace Pim::Utils
