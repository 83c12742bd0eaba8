#pragma once
// Whether the internet could be reachable at all: some network interface other than loopback is
// up and has an address that leads off this machine.
//
// This is the cheap question "is there a network?", not a promise that a given server answers:
// a request can still fail, and callers handle that as usual.

struct ifaddrs;

namespace engine::platform {

// True when `interfaces` (a list from getifaddrs) holds an interface that is up and running, is
// not loopback, and has an IPv4 or IPv6 address that is neither loopback nor link-local
// (169.254.0.0/16, fe80::/10): a link-local address alone means no router was found.
bool HasRoutableInterface(const ifaddrs* interfaces);

// Asks the system now. False when the interface list cannot be read.
bool QueryInternetReachable();

}  // namespace engine::platform
