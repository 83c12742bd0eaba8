#pragma once
// Whether a web address names this machine's loopback interface.

#include <string_view>

namespace engine::platform {

// True for http(s) addresses whose host is "localhost", an IPv4 address in 127.0.0.0/8 or the
// IPv6 address ::1. A host that only begins like one ("127.0.0.1.example.org") is not loopback.
// False for anything that does not parse as an address.
bool IsLoopbackUrl(std::string_view url);

}  // namespace engine::platform
